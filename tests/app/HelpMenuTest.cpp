// Help > Script Reference as a person uses it: the item in the Help menu, the page it opens in
// the desktop's browser (answered here by a URL handler, so no browser starts), and the message
// that says where the page was looked for when it is not there.
#include "MainWindowFixture.h"

#include "app/ScriptReference.h"
#include "tests/support/DialogSeams.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QUrl>

namespace {

// Takes the place of the desktop's browser for file URLs while it lives.
class OpenedUrls : public QObject {
    Q_OBJECT

public:
    // The handler is registered for the whole process and is called by the method name given here,
    // so renaming Open means changing this string too.
    OpenedUrls() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "Open"); }
    // Without this the desktop services would keep a pointer to a destroyed object, and later
    // tests would open file URLs through it.
    ~OpenedUrls() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }

    // Q_INVOKABLE makes the method callable by name through the meta-object, which is why the
    // class needs Q_OBJECT and the moc include at the end.
    Q_INVOKABLE void Open(const QUrl &url) { urls << url; }

    QList<QUrl> urls;
};

class HelpMenuTest : public MainWindowFixture {
protected:
    QMenu *HelpMenu() const { return window->Menu().help; }

    void OpenHelpMenu() const
    {
        QMenuBar *bar = window->MenuBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(HelpMenu()->menuAction()).center());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(HelpMenu()));
    }

    // A member of the fixture, so the handler is in place before the test body starts and is
    // removed only after TearDown.
    OpenedUrls opened;
    DialogSeams dialogs;
};

} // namespace

TEST_F(HelpMenuTest, ScriptReferenceOpensThePageTheBuildWrote)
{
    OpenHelpMenu();
    QStringList texts;
    for (QAction *action : HelpMenu()->actions())
        texts << action->text();
    EXPECT_EQ(texts, QStringList({"&About...", "Script &Reference"})) << "About keeps its place";
    QAction *item = window->Menu().scriptReference;
    EXPECT_TRUE(item->isEnabled());
    QTest::mouseClick(HelpMenu(), Qt::LeftButton, {}, HelpMenu()->actionGeometry(item).center());

    // An ASSERT, because front() below needs an entry; exactly one also shows that a single click
    // does not open the page twice.
    ASSERT_EQ(opened.urls.size(), 1);
    EXPECT_TRUE(dialogs.boxes.isEmpty()) << dialogs.boxes.join('\n').toStdString();
    const QUrl &url = opened.urls.front();
    ASSERT_TRUE(url.isLocalFile()) << url.toString().toStdString();
    // The page is read from disk through the URL that was handed over, so a well-formed path to a
    // page that was never built fails as well.
    QFile page(url.toLocalFile());
    ASSERT_TRUE(page.open(QIODevice::ReadOnly)) << url.toLocalFile().toStdString();
    const QByteArray html = page.readAll();
    EXPECT_TRUE(html.startsWith("<!DOCTYPE html>"));
    EXPECT_TRUE(html.contains("<h1 id=\"the-heapwright-script-language\">The Heapwright script language</h1>"));
    EXPECT_TRUE(html.contains("<h2 id=\"a-worked-example\">A worked example</h2>"));
}

TEST_F(HelpMenuTest, AMissingPageSaysWhereItWasLookedFor)
{
    // Neither path exists, so the search runs through both. The function is called directly
    // because the menu item would find the page the build wrote.
    const QStringList places{"/nonexistent/share/doc/heapwright/script-language.html", "/nonexistent/build/doc/script-language.html"};
    EXPECT_FALSE(OpenScriptReference(window.get(), places));
    EXPECT_TRUE(opened.urls.isEmpty());
    // The message names every place on a line of its own, in the order they were passed.
    EXPECT_EQ(dialogs.boxes, QStringList("The script reference is not installed. It was looked for at:\n"
                                         "/nonexistent/share/doc/heapwright/script-language.html\n"
                                         "/nonexistent/build/doc/script-language.html"));
}

TEST(ScriptReferencePlacesTest, TheInstalledPageFirstThenTheBuildsOwn)
{
    QTemporaryDir top;
    ASSERT_TRUE(top.isValid());
    const QDir dir(top.path());
    ASSERT_TRUE(dir.mkpath("usr/bin") && dir.mkpath("build/tests/app") && dir.mkpath("build/app"));
    // An empty file is enough: its presence in build is the only difference that marks that tree
    // as a build directory, while usr has none.
    QFile cache(dir.filePath("build/CMakeCache.txt"));
    ASSERT_TRUE(cache.open(QIODevice::WriteOnly));
    cache.close();

    EXPECT_EQ(ScriptReferencePlaces(dir.filePath("usr/bin")),
              QStringList{dir.filePath("usr/share/doc/heapwright/script-language.html")})
        << "an installed program looks only where it was installed";
    // The two programs lie one and two levels below CMakeCache.txt, so the build directory has to
    // be found from either depth. For build/tests/app the first place is
    // build/tests/share/doc/heapwright/script-language.html, and the second is still
    // build/doc/script-language.html.
    for (const char *program : {"build/app", "build/tests/app"}) {
        EXPECT_EQ(ScriptReferencePlaces(dir.filePath(program)),
                  QStringList({QDir::cleanPath(dir.filePath(program) + "/../share/doc/heapwright/script-language.html"),
                               dir.filePath("build/doc/script-language.html")}))
            << program;
    }
}

#include "HelpMenuTest.moc"
