// The main window and the script editor as the window manager frames them: the whole outer
// frame, title bar included, lies on the screen's available area and is wide enough for the
// title, for a short script and for a loaded binary file's long lines. Each frame is kept as a
// picture in the artefacts folder.
#include "ManagedWindow.h"
#include "app/MainWindow.h"
#include "widgets/WindowSizing.h"
#include "script/ScriptEditor.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QTest>
#include <QTimer>

namespace {

QString Describe(const QRect &r) { return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()); }

void ExpectFramedOnScreen(QWidget &window, const QString &name)
{
    SCOPED_TRACE(name.toStdString());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(WaitUntilManaged(window)) << "the window manager never framed the window";
    QTest::qWait(300); // painted, frame included, before the picture is taken
    const QRect outer = platform::OuterGeometry(window);
    const QRect available = window.screen()->availableGeometry();
    EXPECT_TRUE(available.contains(outer))
        << "the frame " << Describe(outer).toStdString() << " on the screen's " << Describe(available).toStdString();
    EXPECT_GE(outer.width(), TitleBarWidth(window)) << "title \"" << window.windowTitle().toStdString() << "\"";
    const QString artifacts = qEnvironmentVariable("HW_ARTIFACTS", QDir::tempPath());
    ASSERT_TRUE(QDir().mkpath(artifacts));
    window.screen()->grabWindow(0, outer.x(), outer.y(), outer.width(), outer.height())
        .save(QDir(artifacts).filePath(name + QStringLiteral(".png")));
}

} // namespace

TEST(OnScreen, MainWindowAndEditorFramesLieOnTheScreen)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "runs in an X server with a window manager";
    MainWindow window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ExpectFramedOnScreen(window, QStringLiteral("xvfb-main-window"));

    const struct {
        const char *name;
        QStringList lines;
    } scripts[] = {
        {"xvfb-editor-short", {"alloc 1"}},
        {"xvfb-editor-binary", {QString(6000, u'\x7f') + QStringLiteral("ELF"), QString(20, u'\x01')}},
    };
    for (const auto &script : scripts) {
        window.Session().ScriptBuffer() = script.lines;
        bool checked = false;
        QTimer::singleShot(0, [&] {
            auto *editor = qobject_cast<ScriptEditor *>(QApplication::activeModalWidget());
            ASSERT_NE(editor, nullptr);
            ExpectFramedOnScreen(*editor, QString::fromLatin1(script.name));
            checked = true;
            editor->reject();
        });
        EditScript(window.Session(), &window);
        EXPECT_TRUE(checked) << script.name;
    }
}
