// Waiting for the window manager to take a new window over, as the X server tells it: until it
// has framed the window, a resize may be overtaken by the manager's own placement.
#pragma once

#include "platform/WindowSystem.h"

#include <QTest>
#include <QWidget>
#include <QWindow>

inline bool WaitUntilManaged(QWidget &window)
{
    return QTest::qWaitFor(
        [&] {
            const QWindow *handle = window.windowHandle();
            if (!handle)
                return false;
            const auto frame = platform::ServerFrameGeometry(*handle);
            const auto client = platform::AppliedWindowSize(*handle);
            // Framed on the server, and Qt's own idea of the frame caught up with it.
            return frame && client && frame->size() != *client && window.frameGeometry() == *frame;
        },
        30000);
}
