// What only the window system knows about a top-level window. On X11 Qt's own idea of a
// window's frame lags behind the window manager for a moment after the window is mapped,
// resized or activated; the X server has the current answer.
#pragma once

#include <QRect>
#include <QSize>

#include <optional>

class QWidget;
class QWindow;

namespace platform {

// The window's client size on the X server. A resize is a request that the window manager
// grants later, while Qt already reports the size it asked for; only the X server knows when
// the window really has it. Nothing where no X server is behind the window, so that Qt's own
// size is the applied one.
std::optional<QSize> AppliedWindowSize(const QWindow &window);

// The window's outer rectangle, frame included, in the root window's coordinates, as the X
// server has it now: the client window's position and size plus the frame extents the window
// manager publishes. Nothing where no X server is behind the window (offscreen, Wayland).
std::optional<QRect> ServerFrameGeometry(const QWindow &window);

// The window's outer rectangle as the X server has it where there is one, else as Qt has it.
QRect OuterGeometry(const QWidget &window);

} // namespace platform
