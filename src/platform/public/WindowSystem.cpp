// The window system's name and screen, the form's presentation path, its pixels read back (X11 only),
// and the call once the form shows.
#include "WindowSystem.h"

#include "Dispatch.h"
#include "Form.h"
#include "FormWindow.h"
#include "ToolkitAccess.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#ifdef FRAMOLUX_HAVE_XCB
#include "ServerFacts.h"
#include "XcbReply.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>
#endif

namespace {

#ifdef FRAMOLUX_HAVE_XCB
xcb_connection_t* XConnection()
{
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
}

// Bits per pixel of the server's images of that depth; 0 where it has none.
int BitsPerPixel(const xcb_setup_t* setup, std::uint8_t depth)
{
    for (auto formats = xcb_setup_pixmap_formats_iterator(setup); formats.rem > 0; xcb_format_next(&formats))
        if (formats.data->depth == depth)
            return formats.data->bits_per_pixel;
    return 0;
}

// While it lives, the server carries out this connection's requests alone: no other client can map,
// move or restack a window between the look at the stacking and the read.
class ServerGrab {
public:
    explicit ServerGrab(xcb_connection_t* connection) : connection_(connection) { xcb_grab_server(connection_); }
    ~ServerGrab()
    {
        xcb_ungrab_server(connection_);
        xcb_flush(connection_);
    }
    ServerGrab(const ServerGrab&) = delete;
    ServerGrab& operator=(const ServerGrab&) = delete;

private:
    xcb_connection_t* connection_;
};

bool Overlap(const QRect& area, const xcb_get_geometry_reply_t& sibling)
{
    const int border = 2 * sibling.border_width;
    return area.intersects(QRect(sibling.x, sibling.y, sibling.width + border, sibling.height + border));
}

// Whether a window that is not the area's own stacks over part of it (the area in the window's
// coordinates): the server's pixels there are undefined. At each step up to the root, the siblings
// stacked above the window or its ancestor are looked at; the root's children are the top-level
// windows, other clients' among them. A shaped window counts by its bounding box, and under a
// compositing manager, whose windows keep their pixels, an overlapping one counts all the same.
bool CoveredByAnotherWindow(xcb_connection_t* connection, xcb_window_t window, QRect area)
{
    auto tree = OwnReply(xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr));
    while (tree != nullptr && tree->parent != XCB_NONE) {
        const xcb_window_t parent = tree->parent;
        const auto place = OwnReply(xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr));
        tree = OwnReply(xcb_query_tree_reply(connection, xcb_query_tree(connection, parent), nullptr));
        if (place == nullptr || tree == nullptr)
            return false;
        area.translate(place->x + place->border_width, place->y + place->border_width);
        // Bottom to top: the windows after this one are above it. Their questions go out together.
        const xcb_window_t* children = xcb_query_tree_children(tree.get());
        const xcb_window_t* end = children + xcb_query_tree_children_length(tree.get());
        std::vector<std::pair<xcb_get_window_attributes_cookie_t, xcb_get_geometry_cookie_t>> above;
        const xcb_window_t* self = std::find(children, end, window);
        for (const xcb_window_t* sibling = self == end ? end : self + 1; sibling != end; ++sibling)
            above.emplace_back(xcb_get_window_attributes(connection, *sibling), xcb_get_geometry(connection, *sibling));
        bool covered = false;
        for (const auto& [attributesAsked, geometryAsked] : above) {
            const auto attributes = OwnReply(xcb_get_window_attributes_reply(connection, attributesAsked, nullptr));
            const auto geometry = OwnReply(xcb_get_geometry_reply(connection, geometryAsked, nullptr));
            covered = covered || (attributes != nullptr && geometry != nullptr &&
                                  attributes->map_state == XCB_MAP_STATE_VIEWABLE &&
                                  attributes->_class == XCB_WINDOW_CLASS_INPUT_OUTPUT && Overlap(area, *geometry));
        }
        if (covered)
            return true;
        window = parent;
    }
    return false;
}

ClientAreaPixels ReadFromXServer(xcb_connection_t* connection, FormWindow& window)
{
    // Every put of the last frame is queued on this connection before the request, so the server has
    // carried them out when it answers.
    window.Flush();
    const QWidget& view = window.View();
    const QWidget* native = view.internalWinId() != 0 ? &view : view.nativeParentWidget();
    if (native == nullptr)
        return {{}, "the client area has no X window"};
    const QPoint origin = native == &view ? QPoint() : view.mapTo(native, QPoint());
    const auto width = std::uint16_t(view.width()), height = std::uint16_t(view.height());
    const ServerGrab grab(connection);
    xcb_generic_error_t* error = nullptr;
    const auto image = OwnReply(
        xcb_get_image_reply(connection,
                            xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, xcb_drawable_t(native->winId()),
                                          std::int16_t(origin.x()), std::int16_t(origin.y()), width, height, ~0u),
                            &error));
    if (image == nullptr) {
        const int code = error != nullptr ? error->error_code : 0;
        std::free(error);
        // BadMatch: the window is not viewable, or not wholly on the screen.
        return {{}, code == 8 ? "the window is not viewable or not wholly on the screen"
                              : "the X server refused to read the window back (error " + std::to_string(code) + ")"};
    }
    // Asked after the read, which says first why a window that is not on the screen cannot be read.
    if (CoveredByAnotherWindow(connection, xcb_window_t(native->winId()), QRect(origin, view.size())))
        return {{}, "the window is covered by another window"};
    const xcb_setup_t* setup = xcb_get_setup(connection);
    const int bits = BitsPerPixel(setup, image->depth);
    if ((image->depth != 24 && image->depth != 32) || bits != 32 || setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST)
        return {{}, "the window's pixels are of depth " + std::to_string(image->depth) + " at " + std::to_string(bits) +
                        " bits, not the 24-bit colour read back here"};
    ClientAreaPixels read{PixelBuffer(width, height, 0), {}};
    // 32 bits a pixel, least significant byte first: blue, green, red, unused; rows without padding.
    const auto* data = reinterpret_cast<const std::uint32_t*>(xcb_get_image_data(image.get()));
    if (std::size_t(xcb_get_image_data_length(image.get())) < std::size_t(width) * height * 4)
        return {{}, "the X server sent fewer pixels than asked for"};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            read.pixels.Set(x, y, 0xFF000000u | (data[std::size_t(y) * width + std::size_t(x)] & 0x00FFFFFFu));
    return read;
}
#endif

} // namespace

std::string DecodedServerRelease(std::string_view vendor, std::uint32_t release)
{
    if (vendor.find("X.Org") == std::string_view::npos)
        return std::to_string(release);
    // 1.MM.mm.ppp in decimal digits: 1 20 11 000 is 1.20.11; from 21 on, the leading 1 is dropped.
    const std::uint32_t major = release / 10000000, minor = release / 100000 % 100, patch = release / 1000 % 100,
                        snap = release % 1000;
    if (major == 1 && minor >= 21)
        return std::to_string(minor) + "." + std::to_string(patch) + "." + std::to_string(snap);
    std::string decoded = std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
    return snap != 0 ? decoded + "." + std::to_string(snap) : decoded;
}

WindowSystemDescription DescribeWindowSystem()
{
    WindowSystemDescription description;
    const QString platform = QGuiApplication::platformName();
    description.name = platform == QLatin1String("wayland") ? "Wayland" : platform.toStdString();
    description.toolkitVersion = qVersion();
    const std::string notX11 = "the " + platform.toStdString() + " platform is no X server";
    description.serverVendor = description.serverRelease = {std::nullopt, notX11};
    description.windowManager = {std::nullopt, notX11};
    description.compositing = {std::nullopt, notX11};
    description.refreshRate = {std::nullopt, notX11};
#ifdef FRAMOLUX_HAVE_XCB
    if (platform == QLatin1String("xcb"))
        if (xcb_connection_t* connection = XConnection()) {
            const xcb_setup_t* setup = xcb_get_setup(connection);
            description.name = "X11 " + std::string(xcb_setup_vendor(setup), std::size_t(xcb_setup_vendor_length(setup))) +
                               " " + std::to_string(setup->release_number);
            DescribeXServer(connection, qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->display(),
                            description);
        }
#endif
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        description.screenWidth = screen->geometry().width();
        description.screenHeight = screen->geometry().height();
        description.screenDepth = screen->depth();
    }
    return description;
}

std::string PresentationPath(const TCustomForm& form)
{
    return ToolkitAccess::Window(form).PaintsOnScreen() ? "shared memory" : "toolkit";
}

void CallWhenShown(TCustomForm& form, std::function<void()> call)
{
    // Polled from the event loop: the window is exposed some time after Show, once the window system
    // has mapped it.
    FormWindow& window = ToolkitAccess::Window(form);
    auto* poll = new QTimer(&window);
    QObject::connect(poll, &QTimer::timeout, [poll, &window, call = std::move(call)] {
        const QWindow* handle = window.windowHandle();
        if (!window.isVisible() || handle == nullptr || !handle->isExposed())
            return;
        poll->stop();
        poll->deleteLater();
        Dispatch(call);
    });
    poll->start(5);
}

ClientAreaPixels ReadClientArea(const TCustomForm& form)
{
    const QString platform = QGuiApplication::platformName();
#ifdef FRAMOLUX_HAVE_XCB
    if (platform == QLatin1String("xcb"))
        if (xcb_connection_t* connection = XConnection())
            return ReadFromXServer(connection, ToolkitAccess::Window(form));
#endif
    if (platform == QLatin1String("wayland"))
        return {{}, "a Wayland client cannot read its window back from the compositor"};
    return {{}, "the " + platform.toStdString() + " platform has no window system to read the window back from"};
}
