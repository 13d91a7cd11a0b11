// Every window opens usable in every language the program speaks: the whole window and its
// buttons on the screen's available area, wide enough for its title, and every text it shows
// whole. Each window is kept as a picture in the build's artifacts folder, named with its
// language where that is not English.
#include "MainWindowFixture.h"

#include "widgets/WindowSizing.h"
#include "widgets/MessageBox.h"
#include "app/CompareWindow.h"
#include "app/MainMenu.h"
#include "resources/Translation.h"
#include "script/ScriptEditor.h"
#include "script/ScriptFileFormat.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>

#include <algorithm>

using namespace resources;
using resources::FormatResource;

namespace {

QString Describe(const QRect &r) { return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()); }

// The texts a widget shows, each of which must fit it whole.
void ExpectTextWhole(const QWidget &widget, const std::string &where)
{
    const QFontMetrics metrics = widget.fontMetrics();
    if (const auto *button = qobject_cast<const QPushButton *>(&widget)) {
        for (const QString &line : button->text().split(u'\n'))
            EXPECT_LE(metrics.horizontalAdvance(QString(line).remove(u'&')), button->width() - 4)
                << where << ": button \"" << line.toStdString() << "\" in " << button->width() << " px";
    } else if (const auto *box = qobject_cast<const QCheckBox *>(&widget)) {
        const QStyle *style = box->style();
        const int needed = style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, box)
            + style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, box) + metrics.horizontalAdvance(box->text());
        EXPECT_LE(needed, box->width()) << where << ": check box \"" << box->text().toStdString() << "\"";
        EXPECT_LE(metrics.height(), box->height()) << where << ": check box \"" << box->text().toStdString() << "\"";
    } else if (const auto *label = qobject_cast<const QLabel *>(&widget); label && !label->text().isEmpty()) {
        // A wrapping text is whole when all its lines fit the height its width gives them.
        if (label->wordWrap()) {
            EXPECT_LE(label->heightForWidth(label->width()), label->height()) << where << ": text \"" << label->text().toStdString() << "\"";
        } else {
            EXPECT_LE(label->sizeHint().width(), label->width()) << where << ": text \"" << label->text().toStdString() << "\"";
        }
    } else if (const auto *group = qobject_cast<const QGroupBox *>(&widget)) {
        EXPECT_LE(metrics.horizontalAdvance(group->title()), group->width() - 2 * metrics.averageCharWidth())
            << where << ": group box \"" << group->title().toStdString() << "\"";
    } else if (const auto *header = qobject_cast<const QHeaderView *>(&widget);
               header && header->orientation() == Qt::Horizontal) {
        // A column heading is whole when its text fits the part of its section in view, inside
        // the margin the style keeps on either side of a heading's text.
        const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        for (int i = 0; i < header->count(); ++i) {
            if (header->isSectionHidden(i))
                continue;
            const QString text = header->model()->headerData(i, Qt::Horizontal).toString();
            const int left = header->sectionViewportPosition(i);
            const int shown = std::min(left + header->sectionSize(i), header->width()) - std::max(left, 0);
            EXPECT_LE(metrics.horizontalAdvance(text) + 2 * margin, shown)
                << where << ": column heading \"" << text.toStdString() << "\" in " << shown << " px";
        }
    }
}

// Checks the shown top-level window and keeps its picture as `name`.png.
void ExpectUsable(QWidget &window, const std::string &name)
{
    SCOPED_TRACE(name);
    ASSERT_TRUE(window.isVisible());
    const QRect available = window.screen()->availableGeometry();
    const QRect outer = window.frameGeometry();
    EXPECT_TRUE(available.contains(outer)) << "the window " << Describe(outer).toStdString() << " on the screen's "
                                           << Describe(available).toStdString();
    EXPECT_GE(outer.width(), TitleBarWidth(window)) << "the title \"" << window.windowTitle().toStdString()
                                                              << "\" needs more than " << outer.width() << " px";
    const QRect client(window.mapToGlobal(QPoint(0, 0)), window.size());
    for (QWidget *child : window.findChildren<QWidget *>()) {
        if (!child->isVisibleTo(&window) || child->window() != &window)
            continue;
        if (qobject_cast<QPushButton *>(child)) {
            const QRect button(child->mapToGlobal(QPoint(0, 0)), child->size());
            EXPECT_TRUE(client.contains(button))
                << "button " << child->objectName().toStdString() << " at " << Describe(button).toStdString()
                << " outside the window's " << Describe(client).toStdString();
        }
        ExpectTextWhole(*child, name);
    }
    const QString folder = QStringLiteral(HW_ARTIFACTS_DIR);
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_TRUE(window.grab().save(QDir(folder).filePath(QString::fromStdString(name) + QStringLiteral(".png"))));
}

// Runs `open`, which shows a modal window, checks that window once it is up and closes it.
void CheckModal(const std::string &name, const std::function<void()> &open)
{
    bool checked = false;
    QTimer::singleShot(0, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr) << name << " did not open";
        ASSERT_TRUE(QTest::qWaitForWindowExposed(modal));
        ExpectUsable(*modal, name);
        checked = true;
        modal->close();
    });
    open();
    EXPECT_TRUE(checked) << name;
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << name << " stayed open";
}

QStringList BinaryFileLines()
{
    // Any file of machine code: here the test program itself.
    QFile file(QCoreApplication::applicationFilePath());
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return script::DecodeScriptFile(file.read(64 * 1024));
}

// The window built in the language under test ("en", "de", "fr").
class UsableWindow : public MainWindowFixture, public testing::WithParamInterface<const char *> {
protected:
    void SetUp() override
    {
        translation.Install();
        ASSERT_EQ(translation.Language(), language == QLatin1String("en") ? QString() : language);
        MainWindowFixture::SetUp();
    }

    // The picture's name: English keeps the plain name.
    std::string Named(const char *name) const
    {
        return language == QLatin1String("en") ? name : std::string(name) + '-' + GetParam();
    }

    const QString language = QString::fromLatin1(GetParam());
    resources::Translation translation{QLocale(language)};
};

std::string LanguageName(const testing::TestParamInfo<const char *> &info) { return info.param; }

} // namespace

INSTANTIATE_TEST_SUITE_P(Languages, UsableWindow, testing::Values("en", "de", "fr"), LanguageName);

TEST_P(UsableWindow, MainWindow)
{
    ExpectUsable(*window, Named("window-main"));
    CreateHeapWithButton(64);
    Click(controls::kAlloc4KButton);
    ExpectUsable(*window, Named("window-main-heap"));
}

TEST_P(UsableWindow, AboutBox)
{
    CheckModal(Named("window-about"), [this] { window->Menu().about->trigger(); });
}

// Script > Compare Policies at the end of a script, with a line one heap could not carry out.
TEST_P(UsableWindow, CompareWindow)
{
    window->Session().ReplaceScript({"create 1024", "alloc 100", "alloc 200", "free 0", "alloc 1000", "free 3"});
    window->Menu().comparePolicies->trigger();
    auto *compare = window->findChild<CompareWindow *>();
    ASSERT_NE(compare, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(compare));
    compare->Driver().PlayUnattended();
    ExpectUsable(*compare, Named("window-compare"));
}

TEST_P(UsableWindow, ScriptEditor)
{
    QStringList longScript;
    for (int i = 0; i < 400; ++i)
        longScript << QStringLiteral("alloc %1").arg(i * 16);
    longScript << QStringLiteral("capture \"%1.bmp\"").arg(QString(200, u'x'));
    const struct {
        const char *name;
        QStringList lines;
    } scripts[] = {
        {"window-editor-empty", {}},
        {"window-editor-short", {"alloc 1"}},
        {"window-editor-long", longScript},
        {"window-editor-binary", BinaryFileLines()},
    };
    for (const auto &script : scripts) {
        window->Session().ScriptBuffer() = script.lines;
        CheckModal(Named(script.name), [this] { EditScript(window->Session(), window.get()); });
        EXPECT_EQ(window->Session().ScriptBuffer(), script.lines) << "closed without OK";
    }
}

TEST_P(UsableWindow, MessageBox)
{
    // The real box, as a script file that cannot be opened shows it, with a long path.
    const QString text = FormatResource(StringId::FileOpenFailedBox, QStringLiteral("/no/such/folder/") + QString(120, u'n') + ".script",
                                        QStringLiteral("No such file or directory"));
    CheckModal(Named("window-message-box"), [this, &text] { ShowErrorMessage(window.get(), text); });
}
