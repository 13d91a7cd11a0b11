#include "app/WindowSystemSize.h"

#include <QGuiApplication>
#include <QWindow>

#ifdef HW_HAVE_XCB
#include <cstdlib>
#include <xcb/xcb.h>
#endif

std::optional<QSize> AppliedWindowSize(const QWindow &window)
{
#ifdef HW_HAVE_XCB
    // Only the xcb platform has a real X connection: the offscreen one also answers the X11
    // interface, without a connection behind it.
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !window.handle())
        return std::nullopt;
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return std::nullopt;
    const auto id = static_cast<xcb_window_t>(window.winId());
    xcb_get_geometry_reply_t *reply = xcb_get_geometry_reply(connection, xcb_get_geometry(connection, id), nullptr);
    if (!reply)
        return std::nullopt;
    const QSize size(reply->width, reply->height);
    std::free(reply); // xcb hands its replies out from malloc
    return size;
#else
    (void)window;
    return std::nullopt;
#endif
}
