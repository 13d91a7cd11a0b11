/*
 * Asks the X server for a window's real size and outer rectangle, and falls back on Qt's geometry
 * where there is no server to ask. Both queries get a connection from ConnectionOf first and then
 * send requests that block until the reply is there; an empty optional means that a step they
 * cannot do without has failed. OuterGeometry turns that empty answer into Qt's frame. Without
 * HW_HAVE_XCB the two queries are always empty, so callers need no platform checks of their own.
 */
#include "platform/WindowSystem.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#ifdef HW_HAVE_XCB
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <xcb/xcb.h>
#endif

namespace platform {

#ifdef HW_HAVE_XCB
namespace {

struct FreeReply {
    void operator()(void *reply) const { std::free(reply); } // xcb hands its replies out from malloc
};
// Owns one reply and frees it on every return path. The requests below pass nullptr for the error,
// so a failed one shows only as an empty pointer.
template <typename T>
using Reply = std::unique_ptr<T, FreeReply>;

// Left, right, top and bottom of the frame, or zeros when the window manager publishes none.
std::array<std::uint32_t, 4> FrameExtents(xcb_connection_t *connection, xcb_window_t window)
{
    static constexpr char kName[] = "_NET_FRAME_EXTENTS";
    // The argument 1 asks for the atom only if it already exists, so the query never creates the
    // name on the server. sizeof counts the terminating null, which is not part of the name, hence
    // the - 1.
    const Reply<xcb_intern_atom_reply_t> atom(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, sizeof kName - 1, kName), nullptr));
    std::array<std::uint32_t, 4> extents{};
    if (!atom || atom->atom == XCB_ATOM_NONE)
        return extents;
    const Reply<xcb_get_property_reply_t> property(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, atom->atom, XCB_ATOM_CARDINAL, 0, 4), nullptr));
    // Four 32-bit values make 16 bytes. A reply of any other shape leaves the zeros in place, so
    // memcpy cannot read past its end.
    if (property && property->format == 32 && xcb_get_property_value_length(property.get()) == 16)
        std::memcpy(extents.data(), xcb_get_property_value(property.get()), sizeof extents);
    return extents;
}

// The X connection behind the window. Only the xcb platform has one: the offscreen platform
// also answers the X11 interface, without a connection behind it.
xcb_connection_t *ConnectionOf(const QWindow &window)
{
    // A window without a handle has no native window yet, and the callers' winId() would create
    // one as a side effect.
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !window.handle())
        return nullptr;
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    // The connection belongs to Qt; callers use it but must not close it.
    return x11 ? x11->connection() : nullptr;
}

Reply<xcb_get_geometry_reply_t> GeometryOf(xcb_connection_t *connection, xcb_window_t window)
{
    return Reply<xcb_get_geometry_reply_t>(xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr));
}

} // namespace
#endif

std::optional<QSize> AppliedWindowSize(const QWindow &window)
{
#ifdef HW_HAVE_XCB
    xcb_connection_t *connection = ConnectionOf(window);
    if (!connection)
        return std::nullopt;
    const auto geometry = GeometryOf(connection, static_cast<xcb_window_t>(window.winId()));
    if (!geometry)
        return std::nullopt;
    return QSize(geometry->width, geometry->height);
#else
    (void)window;
    return std::nullopt;
#endif
}

std::optional<QRect> ServerFrameGeometry(const QWindow &window)
{
#ifdef HW_HAVE_XCB
    xcb_connection_t *connection = ConnectionOf(window);
    if (!connection)
        return std::nullopt;
    const auto id = static_cast<xcb_window_t>(window.winId());
    const auto geometry = GeometryOf(connection, id);
    if (!geometry)
        return std::nullopt;
    // The geometry's own x and y are relative to the parent, which may be the window manager's
    // frame, so the client's corner (0, 0) is translated into root coordinates instead.
    const Reply<xcb_translate_coordinates_reply_t> origin(xcb_translate_coordinates_reply(
        connection, xcb_translate_coordinates(connection, id, geometry->root, 0, 0), nullptr));
    if (!origin)
        return std::nullopt;
    const auto [left, right, top, bottom] = FrameExtents(connection, id);
    // With the client at (105, 130), 400 by 300 in size, and extents 5, 5, 30, 5, the result is
    // (100, 100) and 410 by 335.
    return QRect(origin->dst_x - static_cast<int>(left), origin->dst_y - static_cast<int>(top),
                 geometry->width + static_cast<int>(left + right), geometry->height + static_cast<int>(top + bottom));
#else
    (void)window;
    return std::nullopt;
#endif
}

QRect OuterGeometry(const QWidget &window)
{
    if (const QWindow *handle = window.windowHandle()) {
        if (const std::optional<QRect> frame = ServerFrameGeometry(*handle))
            return *frame;
    }
    return window.frameGeometry();
}

} // namespace platform
