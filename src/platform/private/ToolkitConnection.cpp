// Sending what the layer queued on Qt's connection to the X server.
#include "ToolkitConnection.h"

#include <QGuiApplication>

#ifdef FRAMOLUX_HAVE_XCB
#include "ToolkitEnd.h"

#include <xcb/xcb.h>
#endif

ToolkitConnection::ToolkitConnection()
{
#ifdef FRAMOLUX_HAVE_XCB
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    if (const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
        x11_ = x11->connection();
#endif
}

void ToolkitConnection::Send() noexcept
{
#ifdef FRAMOLUX_HAVE_XCB
    // xcb_flush returns a value above 0 on success; the second test catches a connection already
    // in its error state. Where the platform is not xcb, x11_ stays null and nothing happens.
    if (x11_ != nullptr && (xcb_flush(x11_) <= 0 || xcb_connection_has_error(x11_) != 0))
        EndForLostConnection();
#endif
}
