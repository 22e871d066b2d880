// Presents through a shared-memory ring on a local X server, on Qt's own connection.
#include "ShmPresenter.h"

#include "ConnectionLoss.h"
#include "StreamedCopy.h"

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
// Rows drawn together in staging_, in this core's cache, before they go into the ring: the rows of a
// picture drawn on demand for them are still in cache, and the streaming stores fill whole cache lines.
// Drawn straight into the ring with plain stores, the strip's pixel and the first pixels of the sprite's
// part of a row each cost a read of a line the server last touched (measured: a fifth more frames of the
// normal sprite in batches of 16). As many rows as fill 16 KiB: fifteen of the large sprite's box, all of
// the normal one's, which so pays the operations' fixed costs once per frame instead of four times.
constexpr std::size_t kBytesTogether = 16 << 10;
// Rows at least this wide go into the ring from the last operation itself, which writes its own pixels
// there (a quarter more frames of the large sprite). Each row's ends, rarely on a vector's boundary, then
// cost single-pixel stores of their own: narrower rows go from the block in one stream (the normal
// sprite's 65 pixels: a tenth fewer frames in batches of 16 when sent by the operation).
constexpr std::size_t kLeastOnwardWidth = 128;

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

void ShmPresenter::Flush() noexcept
{
    // Qt notices a broken connection only in its event dispatch; the end of a frame tells first.
    if (xcb_flush(connection_) <= 0 || xcb_connection_has_error(connection_) != 0)
        EndForLostConnection();
}

void ShmPresenter::DrawStraight(const DrawnArea& area, const StraightDrawing& drawing)
{
    // A frame's strips and sprite fill their box but for two corner pixels: one image in the ring. Parts
    // far apart would make the ring carry mostly nothing: an image for each.
    if (2 * area.covered < area.box.Width() * area.box.Height()) {
        for (const TRect& rect : area.Cover())
            PutBox(rect, {}, drawing);
        return;
    }
    PutBox(area.box, area.Cover(), drawing);
}

void ShmPresenter::DrawInRows(const StraightDrawing& drawing, Pixel* room, const TRect& band)
{
    const auto width = std::size_t(band.Width());
    const std::size_t rowsTogether = std::max<std::size_t>(1, kBytesTogether / (width * sizeof(Pixel)));
    if (staging_.size() < width * rowsTogether)
        staging_.resize(width * rowsTogether);
    for (int first = band.Top; first < band.Bottom; first += int(rowsTogether)) {
        const TRect rows{band.Left, first, band.Right, std::min(first + int(rowsTogether), band.Bottom)};
        // The last operation may send the rows into the ring itself, drawing its own pixels there.
        OnwardRows onward{room + std::size_t(first - band.Top) * width};
        OnwardRows* const sentBy = width >= kLeastOnwardWidth ? &onward : nullptr;
        drawing.Into(PixelTarget{staging_.data(), width, rows, sentBy}, rows);
        if (!onward.sent)
            StreamPixels(onward.first, staging_.data(), width * std::size_t(rows.Height()));
    }
}

void ShmPresenter::PutBox(const TRect& box, std::span<const TRect> cover, const StraightDrawing& drawing)
{
    // Rows follow each other with no gap: the server copies a put as wide as its image with one plain
    // copy per row, and any other through a general blit (measured: a third more of its time per frame).
    const auto stride = std::size_t(box.Width());
    // A box larger than a chunk goes in bands of whole rows.
    const int bandRows = int(std::min<std::size_t>(ring_->ChunkPixels() / stride, std::size_t(box.Height())));
    const std::uint32_t window = Window();
    for (int top = box.Top; top < box.Bottom; top += bandRows) {
        const int rows = std::min(bandRows, box.Bottom - top);
        const TRect band{box.Left, top, box.Right, top + rows};
        // The cover's rectangles in this band, each a put of its own: the server shows these alone,
        // never the room's pixels that no operation wrote.
        std::size_t partCount = 0;
        for (const TRect& rect : cover) {
            const TRect part = Intersect(rect, band);
            if (!part.IsEmpty())
                parts_[partCount++] = part;
        }
        if (cover.empty())
            parts_[partCount++] = band;
        if (partCount == 0)
            continue;
        Pixel* room = ring_->Take(stride * std::size_t(rows));
        DrawInRows(drawing, room, band);
        for (const TRect& part : std::span(parts_).first(partCount))
            ring_->Put(window, room, stride, rows, box.Left, top,
                       xcb_rectangle_t{std::int16_t(part.Left), std::int16_t(part.Top), std::uint16_t(part.Width()),
                                       std::uint16_t(part.Height())});
    }
}
