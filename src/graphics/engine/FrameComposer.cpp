// The frame's box drawn band by band into the output's rows, through a block in cache.
#include "FrameComposer.h"

#include "CanvasEngine.h"
#include "StreamedCopy.h"

#include <algorithm>

namespace {

// Rows drawn together in the block, in this core's cache, before they go on to rows the window system
// reads: the rows of a picture drawn on demand for them are still in cache, and the streaming stores fill
// whole cache lines. Drawn straight into shared memory with plain stores, the strip's pixel and the first
// pixels of the sprite's part of a row each cost a read of a line the server last touched (measured
// 2026-12-19: a fifth more frames of the normal sprite in batches of 16 through the block). As many rows
// as fill 16 KiB: fifteen of the large sprite's box, all of the normal one's, which so pays the
// operations' fixed costs once per frame instead of four times.
constexpr std::size_t kBlockPixels = (std::size_t{16} << 10) / sizeof(Pixel);
// Rows at least this wide are written on by the block's last operation itself, which computes its own
// pixels there (measured 2026-12-19: a quarter more frames of the large sprite). Each row's ends, rarely
// on a vector's boundary, then cost single-pixel stores of their own: narrower rows go on from the block
// in one stream (the normal sprite's 65 pixels written by the operation: a tenth fewer frames in batches
// of 16).
constexpr std::size_t kLeastWriteThroughWidth = 128;

// The block's rows, count pixels wide, streamed to rows stride pixels apart: in one stream where they
// follow each other with no gap.
void StreamBlock(Pixel* to, std::size_t stride, const Pixel* block, std::size_t count, int rows)
{
    if (stride == count) {
        StreamPixels(to, block, count * std::size_t(rows));
        return;
    }
    for (int row = 0; row < rows; ++row)
        StreamPixels(to + std::size_t(row) * stride, block + std::size_t(row) * count, count);
}

} // namespace

// Made once, with the window: a frame allocates nothing.
FrameComposer::FrameComposer() : block_(kBlockPixels) {}

void FrameComposer::Compose(std::span<const CanvasOperation> operations, std::span<const TRect> parts,
                            FrameOutput& output)
{
    CoverOf(parts, area_);
    // A frame's strips and sprite fill their box but for two corner pixels: one box. Parts far apart
    // would make the rows carry mostly nothing: a box for each.
    if (2 * area_.covered < area_.box.Width() * area_.box.Height()) {
        for (const TRect& rect : area_.Cover())
            ComposeBox(operations, parts, rect, {}, output);
        return;
    }
    ComposeBox(operations, parts, area_.box, area_.Cover(), output);
}

void FrameComposer::ComposeBox(std::span<const CanvasOperation> operations, std::span<const TRect> parts,
                               const TRect& box, std::span<const TRect> cover, FrameOutput& output)
{
    for (int top = box.Top; top < box.Bottom;) {
        const FrameRows rows = output.Rows(TRect{box.Left, top, box.Right, box.Bottom});
        if (rows.first == nullptr)
            return;
        const TRect band{box.Left, top, box.Right, top + rows.count};
        top = band.Bottom;
        // The output shows these alone, never the rows' pixels that no operation wrote.
        std::size_t shownCount = 0;
        for (const TRect& rect : cover) {
            const TRect part = Intersect(rect, band);
            if (!part.IsEmpty())
                shown_[shownCount++] = part;
        }
        if (cover.empty())
            shown_[shownCount++] = band;
        if (shownCount == 0)
            continue;
        DrawBand(operations, parts, rows, band);
        output.Show(rows, band, std::span(shown_).first(shownCount));
    }
}

void FrameComposer::DrawBand(std::span<const CanvasOperation> operations, std::span<const TRect> parts,
                             const FrameRows& rows, const TRect& band)
{
    const auto width = std::size_t(band.Width());
    const auto rowsAt = [&](int y) { return rows.first + std::size_t(y - band.Top) * rows.stride; };
    const std::size_t blockRows = block_.size() / width;
    if (rows.keepsPixels || blockRows == 0) {
        for (int first = band.Top; first < band.Bottom; first += CanvasEngine::kRowsTogether) {
            const TRect some{band.Left, first, band.Right, std::min(first + CanvasEngine::kRowsTogether, band.Bottom)};
            CanvasEngine::PerformInOrder(operations, parts, PixelTarget{rowsAt(first), rows.stride, some}, some, 0, 0);
        }
        return;
    }
    for (int first = band.Top; first < band.Bottom; first += int(blockRows)) {
        const TRect some{band.Left, first, band.Right, std::min(first + int(blockRows), band.Bottom)};
        WriteThrough through{rowsAt(first), rows.stride};
        WriteThrough* const byLast = width >= kLeastWriteThroughWidth ? &through : nullptr;
        CanvasEngine::PerformInOrder(operations, parts, PixelTarget{block_.data(), width, some, byLast}, some, 0, 0);
        if (!through.written)
            StreamBlock(through.first, rows.stride, block_.data(), width, int(some.Height()));
    }
}
