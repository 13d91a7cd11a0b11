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
            // Framed on the server: the manager has published the frame's extents.
            return frame && client && frame->size() != *client;
        },
        30000);
}
