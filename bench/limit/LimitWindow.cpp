/*
 * Creates the window and keeps its client size and frame extents current. The constructor sets up
 * properties, event mask and GC, but nothing appears until Show maps the window. After that the
 * owner passes its events to TakeGeometry, which updates the sizes that the outer dimensions are
 * summed from, and to IsCloseRequest.
 */
#include "LimitWindow.h"

#include "Color.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

namespace {

// The size a maximized window has until the window manager has maximized it.
constexpr int kUnmaximizedWidth = 800, kUnmaximizedHeight = 600;

} // namespace

LimitWindow::LimitWindow(Display* display, int clientWidth, int clientHeight)
    : display_(display),
      deleteWindow_(XInternAtom(display, "WM_DELETE_WINDOW", False)),
      protocols_(XInternAtom(display, "WM_PROTOCOLS", False)),
      frameExtents_(XInternAtom(display, "_NET_FRAME_EXTENTS", False)),
      netWmName_(XInternAtom(display, "_NET_WM_NAME", False)),
      utf8String_(XInternAtom(display, "UTF8_STRING", False)),
      clientWidth_(clientWidth > 0 ? clientWidth : kUnmaximizedWidth),
      clientHeight_(clientHeight > 0 ? clientHeight : kUnmaximizedHeight)
{
    const int screen = DefaultScreen(display);
    window_ = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, unsigned(clientWidth_),
                                  unsigned(clientHeight_), 0, 0, clBtnFace);
    // TakeGeometry depends on two of these: StructureNotifyMask brings ConfigureNotify, and
    // PropertyChangeMask brings changes of the frame extents.
    XSelectInput(display, window_,
                 ExposureMask | KeyPressMask | ButtonPressMask | ButtonReleaseMask | StructureNotifyMask |
                     PropertyChangeMask);
    // With this protocol announced, the window manager asks for a close by a client message
    // instead of cutting the connection.
    XSetWMProtocols(display, window_, &deleteWindow_, 1);
    // The width alone decides. The state is written as a property because the window is not mapped
    // yet; a mapped window would have to ask by a message to the root window.
    if (clientWidth <= 0) {
        Atom maximized[] = {XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_VERT", False),
                            XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_HORZ", False)};
        XChangeProperty(display, window_, XInternAtom(display, "_NET_WM_STATE", False), XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(maximized), 2);
    }
    gc_ = XCreateGC(display, window_, 0, nullptr);
}

LimitWindow::~LimitWindow()
{
    // Both calls need the connection, so the display must be closed only after this object is
    // gone.
    XFreeGC(display_, gc_);
    XDestroyWindow(display_, window_);
}

void LimitWindow::Show() const
{
    XMapWindow(display_, window_);
}

void LimitWindow::SetTitle(std::string_view title) const
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(title.data());
    XChangeProperty(display_, window_, XA_WM_NAME, XA_STRING, 8, PropModeReplace, bytes, int(title.size()));
    XChangeProperty(display_, window_, netWmName_, utf8String_, 8, PropModeReplace, bytes, int(title.size()));
    // The frames go on a connection of their own: nothing else sends this one's requests while they run.
    XFlush(display_);
}

bool LimitWindow::IsCloseRequest(const XEvent& event) const
{
    return event.type == ClientMessage && event.xclient.window == window_ && event.xclient.message_type == protocols_ &&
           Atom(event.xclient.data.l[0]) == deleteWindow_;
}

bool LimitWindow::TakeGeometry(const XEvent& event)
{
    // A new frame alters only the outer size, hence false: a caller that depends on the outer size
    // has to look at it again after each event.
    if (event.type == PropertyNotify && event.xproperty.window == window_ && event.xproperty.atom == frameExtents_) {
        ReadFrameExtents();
        return false;
    }
    if (event.type != ConfigureNotify || event.xconfigure.window != window_)
        return false;
    ReadFrameExtents();
    // Compared before the members are overwritten. A mere move also sends ConfigureNotify, with
    // the old size, and so gives false.
    const bool changed = event.xconfigure.width != clientWidth_ || event.xconfigure.height != clientHeight_;
    clientWidth_ = event.xconfigure.width;
    clientHeight_ = event.xconfigure.height;
    return changed;
}

void LimitWindow::ReadFrameExtents()
{
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    // Offset and length count 32-bit units, so 4 covers the four extents. If the property is not
    // set, the call still succeeds but with count 0, and the previous extents stay.
    const bool read = XGetWindowProperty(display_, window_, frameExtents_, 0, 4, False, XA_CARDINAL, &type, &format,
                                         &count, &remaining, &data) == Success;
    if (read && format == 32 && count == 4) {
        // Format 32 properties arrive as longs: left, right, top, bottom.
        const auto* extents = reinterpret_cast<const long*>(data);
        frameLeft_ = int(extents[0]);
        frameRight_ = int(extents[1]);
        frameTop_ = int(extents[2]);
        frameBottom_ = int(extents[3]);
    }
    // Xlib allocated the data, and may do so even when the checks above turn it down.
    if (data != nullptr)
        XFree(data);
}
