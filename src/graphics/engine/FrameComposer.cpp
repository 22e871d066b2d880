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

// The gaps' pixels, where they lie in the target's area, copied from the backdrop's at the same place.
void CopyGaps(const PixelBuffer& from, std::span<const TRect> gaps, const PixelTarget& target)
{
    for (const TRect& gap : gaps) {
        const TRect part = Intersect(gap, target.area);
        for (int y = part.Top; y < part.Bottom; ++y)
            std::copy_n(from.Row(y) + part.Left, part.Width(), target.At(part.Left, y));
    }
}

} // namespace

// Made once, with the window: a frame allocates nothing.
FrameComposer::FrameComposer() : block_(kBlockPixels) {}

bool FrameComposer::Compose(std::span<const CanvasOperation> operations, std::span<const TRect> parts,
                            FrameOutput& output, const ShownSource& shown)
{
    CoverOf(parts, area_);
    // A frame's strips and sprite fill their box but for two corner pixels: one box. Parts far apart
    // would make the rows carry mostly nothing: a box for each.
    if (2 * area_.covered < area_.box.Width() * area_.box.Height()) {
        for (const TRect& rect : area_.Cover())
            if (!ComposeBox(operations, parts, rect, {}, nullptr, output))
                return false;
        return true;
    }
    return ComposeBox(operations, parts, area_.box, area_.Cover(), GapsShownFrom(shown, output.Area()), output);
}

const PixelBuffer* FrameComposer::GapsShownFrom(const ShownSource& shown, const TRect& bounds) const
{
    const PixelBuffer* from = shown.Source();
    if (from == nullptr || area_.coverCount == 0 || !area_.gapsFit || CanvasEngine::ChangesPending(*from))
        return nullptr;
    return shown.Shows(area_.Gaps(), bounds) ? from : nullptr;
}

bool FrameComposer::ComposeBox(std::span<const CanvasOperation> operations, std::span<const TRect> parts,
                               const TRect& box, std::span<const TRect> cover, const PixelBuffer* gapsFrom,
                               FrameOutput& output)
{
    for (int top = box.Top; top < box.Bottom;) {
        const FrameRows rows = output.Rows(TRect{box.Left, top, box.Right, box.Bottom});
        if (rows.first == nullptr)
            return false;
        const TRect band{box.Left, top, box.Right, top + rows.count};
        top = band.Bottom;
        // Rows that keep the window's pixels hold the gaps' already.
        const PixelBuffer* const bandGapsFrom = rows.keepsPixels ? nullptr : gapsFrom;
        // The output shows these alone, never the rows' pixels that nothing wrote.
        std::size_t shownCount = 0;
        if (bandGapsFrom == nullptr)
            for (const TRect& rect : cover) {
                const TRect part = Intersect(rect, band);
                if (!part.IsEmpty())
                    shown_[shownCount++] = part;
            }
        if (cover.empty() || bandGapsFrom != nullptr)
            shown_[shownCount++] = band;
        if (shownCount == 0)
            continue;
        DrawBand(operations, parts, rows, band, bandGapsFrom);
        output.Show(rows, band, std::span(shown_).first(shownCount));
    }
    return true;
}

void FrameComposer::DrawBand(std::span<const CanvasOperation> operations, std::span<const TRect> parts,
                             const FrameRows& rows, const TRect& band, const PixelBuffer* gapsFrom)
{
    const auto width = std::size_t(band.Width());
    const auto rowsAt = [&](int y) { return rows.first + std::size_t(y - band.Top) * rows.stride; };
    // No operation draws the gaps: drawn first, they are there for the last operation to write on with
    // its own pixels.
    const auto drawGaps = [&](const PixelTarget& target) {
        if (gapsFrom != nullptr)
            CopyGaps(*gapsFrom, area_.Gaps(), target);
    };
    const std::size_t blockRows = block_.size() / width;
    if (rows.keepsPixels || blockRows == 0) {
        for (int first = band.Top; first < band.Bottom; first += CanvasEngine::kRowsTogether) {
            const TRect some{band.Left, first, band.Right, std::min(first + CanvasEngine::kRowsTogether, band.Bottom)};
            const PixelTarget target{rowsAt(first), rows.stride, some};
            drawGaps(target);
            CanvasEngine::PerformInOrder(operations, parts, target, some);
        }
        return;
    }
    for (int first = band.Top; first < band.Bottom; first += int(blockRows)) {
        const TRect some{band.Left, first, band.Right, std::min(first + int(blockRows), band.Bottom)};
        WriteThrough through{rowsAt(first), rows.stride};
        WriteThrough* const byLast = width >= kLeastWriteThroughWidth ? &through : nullptr;
        const PixelTarget target{block_.data(), width, some, byLast};
        drawGaps(target);
        CanvasEngine::PerformInOrder(operations, parts, target, some);
        if (!through.written)
            StreamBlock(through.first, rows.stride, block_.data(), width, int(some.Height()));
    }
}
