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

// Eight chunks of 2 MiB: room for dozens of frames of the largest sprite in flight, for a few frames of
// a box of up to 8 MiB (a sprite of 1024x768 pixels and more) in one put each, and for a full backdrop
// in a band or two.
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

std::unique_ptr<ShmPresenter> ShmPresenter::Create(QWidget& view)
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
    return std::unique_ptr<ShmPresenter>(new ShmPresenter(view, x11->connection(), std::move(ring)));
}

ShmPresenter::ShmPresenter(QWidget& view, xcb_connection_t* connection, std::unique_ptr<ShmRing> ring)
    : view_(view), connection_(connection), ring_(std::move(ring)),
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

FrameRows ShmPresenter::Rows(const TRect& box)
{
    if (!view_.isVisible())
        return {};
    // Rows follow each other with no gap: the server copies a put as wide as its image with one plain
    // copy per row, and any other through a general blit (measured 2026-12-19: a third more of its time
    // per frame). A box larger than half the ring goes in bands of whole rows.
    const auto width = std::size_t(box.Width());
    const int count = int(std::min<std::size_t>(ring_->MostPixels() / width, std::size_t(box.Height())));
    return FrameRows{ring_->Take(width * std::size_t(count)), width, count, false};
}

void ShmPresenter::Show(const FrameRows& rows, const TRect& band, std::span<const TRect> parts)
{
    const std::uint32_t window = Window();
    for (const TRect& part : parts)
        ring_->Put(window, rows.first, rows.stride, rows.count, band.Left, band.Top,
                   xcb_rectangle_t{std::int16_t(part.Left), std::int16_t(part.Top), std::uint16_t(part.Width()),
                                   std::uint16_t(part.Height())});
}
