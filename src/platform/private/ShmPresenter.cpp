// Presents through a shared-memory ring on a local X server, on Qt's own connection.
#include "ShmPresenter.h"

#include <QApplication>
#include <QWidget>

// After Qt: Xlib's macros (None, Bool, KeyPress...) would clash with Qt's names.
#include <X11/Xlib.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace {

// Eight chunks of 2 MiB: room for dozens of frames of the largest sprite in flight, and for a full
// backdrop in a few bands.
constexpr std::size_t kChunkBytes = std::size_t{2} << 20;
constexpr int kChunkCount = 8;

xcb_atom_t InternedAtom(xcb_connection_t* connection, std::string_view name)
{
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, std::uint16_t(name.size()), name.data()), nullptr);
    const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

} // namespace

std::unique_ptr<ShmPresenter> ShmPresenter::Create(QWidget& view, const PixelBuffer& surface)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr || x11->display() == nullptr)
        return nullptr;
    // Qt's own connection, so that every put is ordered after Qt's requests for the same window (its
    // creation, its resizes). XCB, not Xlib: Xlib on a connection whose events XCB reads allocates a
    // record per request.
    std::unique_ptr<ShmRing> ring =
        ShmRing::Attach(x11->connection(), DefaultScreen(x11->display()), kChunkBytes, kChunkCount);
    if (ring == nullptr)
        return nullptr;
    return std::unique_ptr<ShmPresenter>(new ShmPresenter(view, surface, x11->connection(), std::move(ring)));
}

ShmPresenter::ShmPresenter(QWidget& view, const PixelBuffer& surface, xcb_connection_t* connection,
                           std::unique_ptr<ShmRing> ring)
    : view_(view), surface_(surface), connection_(connection), ring_(std::move(ring)),
      ownProperties_{XCB_ATOM_WM_NAME, XCB_ATOM_WM_CLASS, InternedAtom(connection, "_NET_WM_NAME"), InternedAtom(connection, "_NET_WM_PID")}
{
    // The view gets an X window of its own, which Qt's backing store neither paints nor flushes: its
    // pixels come from the ring alone. Qt still delivers its expose events as paint events. The menu bar
    // beside it stays in the top-level window.
    QApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
    view_.setAttribute(Qt::WA_NativeWindow);
    view_.setAttribute(Qt::WA_PaintOnScreen);
}

std::uint32_t ShmPresenter::Window()
{
    const auto id = std::uint32_t(view_.winId());
    if (id != window_) {
        window_ = id;
        // Qt marks every window it makes as the application's (name, class, process); the client area is
        // no window of its own to the desktop, and tools that look for the program's windows must not
        // find it.
        for (const xcb_atom_t property : ownProperties_)
            xcb_delete_property(connection_, id, property);
    }
    return id;
}

void ShmPresenter::Present(const TRect& area)
{
    Put(area);
}

void ShmPresenter::Paint(std::span<const TRect> area)
{
    for (const TRect& part : area)
        Put(part);
}

void ShmPresenter::Flush() noexcept
{
    xcb_flush(connection_);
}

void ShmPresenter::Put(const TRect& area)
{
    const TRect part = Intersect(area, TRect{0, 0, surface_.Width(), surface_.Height()});
    if (part.IsEmpty())
        return;
    const int width = int(part.Width());
    // An area larger than a chunk goes in bands of whole rows.
    const int bandRows = int(std::min<std::size_t>(ring_->ChunkPixels() / std::size_t(width), std::size_t(part.Height())));
    const std::uint32_t window = Window();
    for (int top = part.Top; top < part.Bottom; top += bandRows) {
        const int rows = std::min(bandRows, part.Bottom - top);
        Pixel* band = ring_->Take(std::size_t(width) * std::size_t(rows));
        for (int y = 0; y < rows; ++y)
            ShmRing::Write(band + std::size_t(y) * std::size_t(width), surface_.Row(top + y) + part.Left,
                           std::size_t(width));
        ring_->Put(window, band, width, rows, part.Left, top);
    }
}
