// Clipped, scaled and keyed pixel copies between pixel grids.
#include "Canvas.h"

#include "Bitmap.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// The animation copies from the backdrop with the backdrop's pixel (x, y) under client pixel (x, y),
// and the window shows clBtnFace where the backdrop ends. Copies from beyond a picture therefore yield
// clBtnFace, so that strips and compose copies outside the backdrop restore exactly what the window
// shows there and a moving sprite leaves no trail.
constexpr Pixel kOutsideSource = PixelOf(clBtnFace);

// A rectangle in 64-bit coordinates, so that x + width never overflows before clipping.
struct Box {
    // Edges are half-open: right and bottom lie one past the last pixel.
    std::int64_t left, top, right, bottom;
};

// Clamps each edge on its own, which also makes the narrowing to int lossless. A box wholly
// outside collapses to zero extent: on a grid 100 wide, 120..150 becomes 100..100, which the
// callers' loops never see.
TRect ClipToGrid(const Box& box, const PixelBuffer& grid)
{
    const auto clamp = [](std::int64_t v, int high) { return int(std::clamp<std::int64_t>(v, 0, high)); };
    return TRect{clamp(box.left, grid.Width()), clamp(box.top, grid.Height()), clamp(box.right, grid.Width()),
                 clamp(box.bottom, grid.Height())};
}

// Copies count source pixels of row sy starting at column sx into out, clBtnFace outside the source.
void CopyRowUnscaled(Pixel* out, int count, const PixelBuffer* from, std::int64_t sy, std::int64_t sx)
{
    // A missing source or a row above or below it has no pixel to read, so the whole run takes the
    // filler.
    if (from == nullptr || sy < 0 || sy >= from->Height()) {
        std::fill_n(out, count, kOutsideSource);
        return;
    }
    // The run splits into filler, source pixels and filler. With sx = -3, count = 10 and a source
    // 5 wide, the inside range is 0..5, so 3 filler pixels, 5 copied ones and 2 filler pixels are
    // written.
    const std::int64_t end = sx + count;
    const std::int64_t insideBegin = std::clamp<std::int64_t>(sx, 0, from->Width());
    const std::int64_t insideEnd = std::clamp<std::int64_t>(end, 0, from->Width());
    // The clamp matters when the run misses the source altogether. With sx = -20 and count = 10
    // the distance to column 0 is 20, and only 10 pixels may be written; with sx beyond the right
    // edge the difference is negative and becomes 0.
    const auto before = std::clamp<std::int64_t>(insideBegin - sx, 0, count);
    std::fill_n(out, before, kOutsideSource);
    // Source and target can be the same grid, so the two ranges in a row may overlap; memcpy would
    // not allow that.
    if (insideEnd > insideBegin)
        std::memmove(out + before, from->Row(int(sy)) + insideBegin, std::size_t(insideEnd - insideBegin) * sizeof(Pixel));
    const auto copied = before + std::max<std::int64_t>(insideEnd - insideBegin, 0);
    std::fill_n(out + copied, count - copied, kOutsideSource);
}

// Maps offset u of a destination extent onto a source extent of the given lengths (both positive).
std::int64_t ScaledOffset(std::int64_t u, std::int64_t sourceLength, std::int64_t destLength, bool mirrored)
{
    // Multiplying before dividing keeps the fraction until the end. For u in 0..destLength - 1 the
    // result stays within 0..sourceLength - 1: 3 pixels stretched over 6 give 5 * 3 / 6 = 2 for
    // the last one, or 0 when mirrored.
    const std::int64_t offset = u * sourceLength / destLength;
    return mirrored ? sourceLength - 1 - offset : offset;
}

} // namespace

void TCanvas::SetClip(std::span<const TRect> clip)
{
    // Copies the rectangles, so the caller's list need not outlive the call.
    clip_.assign(clip.begin(), clip.end());
}

// Hands draw one non-empty part per clip rectangle, always inside both the area and the grid. The
// drawing callbacks rely on this and index rows without checks of their own.
template <typename PerClipRect>
void TCanvas::ForEachClipped(const TRect& area, PerClipRect&& draw)
{
    const TRect grid{0, 0, target_->Width(), target_->Height()};
    TRect touched;
    const auto drawIn = [&](const TRect& clip) {
        const TRect part = Intersect(Intersect(area, clip), grid);
        if (part.IsEmpty())
            return;
        draw(part);
        touched = Union(touched, part);
    };
    if (clip_.empty())
        drawIn(grid);
    else
        for (const TRect& clip : clip_)
            drawIn(clip);
    // One report covers the whole operation, however many clip rectangles it touched; an operation
    // clipped away entirely reports nothing.
    if (!touched.IsEmpty())
        Changed(touched);
}

void TCanvas::CopyRect(const TRect& dest, TCanvas* source, const TRect& sourceRect)
{
    const std::int64_t destWidth = dest.Width(), destHeight = dest.Height();
    const std::int64_t sourceWidth = sourceRect.Width(), sourceHeight = sourceRect.Height();
    // Besides having nothing to draw, a zero destination extent would become a divisor in
    // ScaledOffset.
    if (destWidth == 0 || destHeight == 0 || sourceWidth == 0 || sourceHeight == 0)
        return;

    const Box destBox{std::min<std::int64_t>(dest.Left, dest.Right), std::min<std::int64_t>(dest.Top, dest.Bottom),
                      std::max<std::int64_t>(dest.Left, dest.Right), std::max<std::int64_t>(dest.Top, dest.Bottom)};
    const std::int64_t sourceLeft = std::min(sourceRect.Left, sourceRect.Right);
    const std::int64_t sourceTop = std::min(sourceRect.Top, sourceRect.Bottom);
    // Only a difference in sign mirrors: two negative extents cancel out and give a plain copy.
    const bool mirrorX = (destWidth < 0) != (sourceWidth < 0);
    const bool mirrorY = (destHeight < 0) != (sourceHeight < 0);
    const std::int64_t dw = std::abs(destWidth), dh = std::abs(destHeight);
    const std::int64_t sw = std::abs(sourceWidth), sh = std::abs(sourceHeight);
    const PixelBuffer* from = source != nullptr ? source->target_ : nullptr;
    const bool unscaled = dw == sw && dh == sh && !mirrorX && !mirrorY;

    // Offsets below are measured from destBox, not from the clipped part, so clipping never shifts
    // or rescales the picture. With destBox.left = -10 and part.Left = 0, the first pixel drawn is
    // offset 10.
    ForEachClipped(ClipToGrid(destBox, *target_), [&](const TRect& part) {
        for (int y = part.Top; y < part.Bottom; ++y) {
            Pixel* out = target_->Row(y) + part.Left;
            const int count = part.Right - part.Left;
            if (unscaled) {
                CopyRowUnscaled(out, count, from, sourceTop + (y - destBox.top), sourceLeft + (part.Left - destBox.left));
                continue;
            }
            const std::int64_t sy = sourceTop + ScaledOffset(y - destBox.top, sh, dh, mirrorY);
            for (int i = 0; i < count; ++i) {
                const std::int64_t sx = sourceLeft + ScaledOffset(part.Left + i - destBox.left, sw, dw, mirrorX);
                // Tested per pixel because a scaled source rectangle may cross the picture's edge
                // anywhere in the row.
                const bool inside = from != nullptr && sx >= 0 && sy >= 0 && sx < from->Width() && sy < from->Height();
                out[i] = inside ? from->At(int(sx), int(sy)) : kOutsideSource;
            }
        }
    });
}

void TCanvas::Draw(int x, int y, const TBitmap* picture)
{
    if (picture == nullptr || picture->Empty())
        return;
    const PixelBuffer& pixels = picture->Pixels();
    // Widened before adding, so a picture placed near the int limit cannot wrap round.
    const Box area{x, y, std::int64_t{x} + pixels.Width(), std::int64_t{y} + pixels.Height()};
    const KeyMask* mask = picture->Keyed() ? &picture->Mask() : nullptr;

    ForEachClipped(ClipToGrid(area, *target_), [&](const TRect& part) {
        const int count = part.Right - part.Left;
        for (int row = part.Top; row < part.Bottom; ++row) {
            Pixel* out = target_->Row(row) + part.Left;
            // Index of the part's first pixel in the picture's row-by-row storage. Drawn at (-2,
            // 5) with a width of 10, target row 7 starts at 2 * 10 + 2 = 22.
            const std::size_t first = std::size_t(row - y) * std::size_t(pixels.Width()) + std::size_t(part.Left - x);
            if (mask == nullptr) {
                std::memmove(out, pixels.Data() + first, std::size_t(count) * sizeof(Pixel));
                continue;
            }
            const Pixel* keep = mask->Keep.data() + first;
            const Pixel* add = mask->Add.data() + first;
            for (int i = 0; i < count; ++i)
                out[i] = (out[i] & keep[i]) | add[i];
        }
    });
}

void TCanvas::Fill(const TRect& rect, TColor color)
{
    // The rectangle goes in unclipped, since ForEachClipped intersects it with the grid anyway.
    ForEachClipped(rect, [&](const TRect& part) {
        for (int y = part.Top; y < part.Bottom; ++y)
            std::fill_n(target_->Row(y) + part.Left, part.Right - part.Left, PixelOf(color));
    });
}
