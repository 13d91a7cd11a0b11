// The script editor as the window manager frames it, with the program's name in its title as
// the program runs it: the title reads whole (the manager cuts a title that does not fit, with
// an ellipsis), for an empty script as Script > New Script opens it and for a short one. The
// title bar's text is compared with the same title on a frame wide enough for anything.
#include "ManagedWindow.h"
#include "app/MainWindow.h"
#include "platform/WindowSystem.h"
#include "script/ScriptEditor.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace {

// The title bar of the window's frame, as the screen shows it.
QImage TitleBar(QWidget &window)
{
    QTest::qWait(300);
    const QRect outer = platform::OuterGeometry(window);
    const QRect client(window.mapToGlobal(QPoint(0, 0)), window.size());
    const int height = client.top() - outer.top();
    return window.screen()->grabWindow(0, outer.x(), outer.y(), outer.width(), height).toImage();
}

// The pixels of the title's text: those lighter than the bar between the icon and the buttons
// (squares as high as the bar), where the manager draws the title.
int TitleInk(const QImage &bar)
{
    const int square = bar.height();
    int ink = 0;
    for (int y = 0; y < bar.height(); ++y) {
        const int background = qGray(bar.pixel(square, y));
        for (int x = square; x < bar.width() - 3 * square; ++x)
            ink += qGray(bar.pixel(x, y)) > background + 60 ? 1 : 0;
    }
    return ink;
}

} // namespace

TEST(EditorTitle, ReadsWholeAsTheWindowManagerShowsIt)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "runs in an X server with a window manager";
    QApplication::setApplicationDisplayName(QStringLiteral("Heapwright"));
    MainWindow window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    for (const QStringList &lines : {QStringList(), QStringList{"alloc 1"}}) {
        window.Session().ScriptBuffer() = lines;
        bool checked = false;
        QTimer::singleShot(0, [&] {
            auto *editor = qobject_cast<ScriptEditor *>(QApplication::activeModalWidget());
            ASSERT_NE(editor, nullptr);
            ASSERT_TRUE(QTest::qWaitForWindowExposed(editor));
            ASSERT_TRUE(WaitUntilManaged(*editor));
            const QImage opening = TitleBar(*editor);
            const QString artifacts = qEnvironmentVariable("HW_ARTIFACTS", QDir::tempPath());
            QDir().mkpath(artifacts);
            const QRect outer = platform::OuterGeometry(*editor);
            editor->screen()
                ->grabWindow(0, outer.x(), outer.y(), outer.width(), outer.height())
                .save(QDir(artifacts).filePath(QStringLiteral("xvfb-editor-titled-%1-lines.png").arg(lines.size())));
            editor->resize(editor->width() + 600, editor->height());
            EXPECT_TRUE(QTest::qWaitFor([&] { return platform::OuterGeometry(*editor).width() >= opening.width() + 600; }, 5000));
            const QImage wide = TitleBar(*editor);
            const int whole = TitleInk(wide);
            EXPECT_GT(whole, 100) << "no title text found";
            EXPECT_GE(TitleInk(opening), whole * 99 / 100) << "the title is cut at " << opening.width() << " px";
            checked = true;
            editor->reject();
        });
        EditScript(window.Session(), &window);
        EXPECT_TRUE(checked);
    }
}
