// The main window's outer size under a real window manager, whose decorations make the frame
// larger than the window and whose answer to a resize arrives later.
#include "ManagedWindow.h"
#include "app/MainWindow.h"
#include "platform/WindowSystem.h"

#include <gtest/gtest.h>

#include <QTest>

namespace {

// Asks for the outer size and lets the window run until the window system has applied it.
void ResizeAndWait(MainWindow &window, int width, int height)
{
    bool applied = false;
    window.SetOuterSize(width, height, [&applied] { applied = true; });
    while (!applied)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
}

} // namespace

TEST(OuterSize, BecomesTheRequestedFrameSizeAndStopsAtTheMinimum)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "runs in an X server with a window manager";
    MainWindow window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The decorations arrive with the window manager's first answer.
    ASSERT_TRUE(WaitUntilManaged(window)) << "the window manager never framed the window";
    const QPoint position = platform::OuterGeometry(window).topLeft();

    ResizeAndWait(window, 900, 650);
    EXPECT_EQ(platform::OuterGeometry(window).size(), QSize(900, 650));
    EXPECT_EQ(platform::OuterGeometry(window).topLeft(), position);
    EXPECT_EQ(platform::AppliedWindowSize(*window.windowHandle()), std::optional<QSize>(window.size()))
        << "the X server has the new size when the resize is reported applied";

    ResizeAndWait(window, 20, 20);
    EXPECT_EQ(window.size(), window.minimumSize());
}
