// The size of a top-level window as the window system has applied it. On X11 a resize is a
// request that the window manager grants later, while Qt already reports the size it asked
// for; only the X server knows when the window really has it.
#pragma once

#include <QSize>

#include <optional>

class QWindow;

// The window's size on the X server, or nothing where the window system answers resizes at
// once (or has no window for it yet), so that Qt's own size is the applied one.
std::optional<QSize> AppliedWindowSize(const QWindow &window);
