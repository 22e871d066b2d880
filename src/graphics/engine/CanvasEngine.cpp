// How canvases carry operations out: clipped, scaled and keyed copies, and the canvases that keep them.
#include "CanvasEngine.h"

#include "Exception.h"
#include "KeyedRow.h"
#include "ShownSource.h"
#include "StreamedCopy.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// The animation copies from the backdrop with the backdrop's pixel (x, y) under client pixel (x, y),
// and the window shows clBtnFace where the backdrop ends. Copies from beyond a picture therefore yield
// clBtnFace, so that strips and compose copies outside the backdrop restore exactly what the window
// shows there and a moving sprite leaves no trail.
constexpr Pixel kOutsideSource = PixelOf(clBtnFace);

// Copies the part's rows from the source's rows from sy on, columns from sx on, clBtnFace outside the
// source. Which columns lie inside the source is the same for every row: worked out once, and so are the
// rows, so that a strip of the animation, a column of one-pixel rows, costs a load and a store a row.
void CopyUnscaled(const PixelTarget& target, const TRect& part, const PixelBuffer* from, std::int64_t sy,
                  std::int64_t sx)
{
    const auto count = int(part.Width());
    const std::int64_t width = from != nullptr ? from->Width() : 0;
    const std::int64_t height = from != nullptr ? from->Height() : 0;
    // The columns read inside the source, [insideBegin, insideBegin + inside), come after before others;
    // the part's rows y with sy + (y - part.Top) inside the source are [rowsBegin, rowsEnd). All of the
    // part, as for every copy of the animation, unless it reads beyond the source.
    std::int64_t insideBegin = sx;
    int before = 0, inside = count, rowsBegin = part.Top, rowsEnd = part.Bottom;
    if (sx < 0 || sy < 0 || sx + count > width || sy + part.Height() > height) {
        insideBegin = std::clamp<std::int64_t>(sx, 0, width);
        const std::int64_t insideEnd = std::clamp<std::int64_t>(sx + count, 0, width);
        before = int(std::clamp<std::int64_t>(insideBegin - sx, 0, count));
        inside = int(std::max<std::int64_t>(insideEnd - insideBegin, 0));
        const auto rowAt = [&](std::int64_t sourceRow) {
            return int(std::clamp<std::int64_t>(part.Top + (sourceRow - sy), part.Top, part.Bottom));
        };
        rowsBegin = inside > 0 ? rowAt(0) : part.Bottom;
        rowsEnd = inside > 0 ? rowAt(height) : part.Bottom;
    }
    const int after = count - before - inside;
    const auto fillRows = [&](int first, int end) {
        for (int y = first; y < end; ++y)
            std::fill_n(target.At(part.Left, y), count, kOutsideSource);
    };
    fillRows(part.Top, rowsBegin);
    if (rowsBegin < rowsEnd) {
        Pixel* out = target.At(part.Left, rowsBegin);
        const Pixel* in = from->Row(int(sy + (rowsBegin - part.Top))) + insideBegin;
        const auto sourceStride = std::size_t(width);
        if (count == 1) {
            for (int y = rowsBegin; y < rowsEnd; ++y, out += target.stride, in += sourceStride)
                *out = *in;
        } else {
            for (int y = rowsBegin; y < rowsEnd; ++y, out += target.stride, in += sourceStride) {
                std::fill_n(out, before, kOutsideSource);
                // A copy within one picture may overlap itself.
                std::memmove(out + before, in, std::size_t(inside) * sizeof(Pixel));
                std::fill_n(out + before + inside, after, kOutsideSource);
            }
        }
    }
    fillRows(rowsEnd, part.Bottom);
}

// Writes every row of the target through: the part's pixels as writePart(out, y) computes them there, the
// others streamed from the target. Row after row, each from left to right, so that every cache line is
// written whole while the processor still combines its stores: a line streamed in two visits goes to
// memory in pieces (measured 2026-12-19 on the large sprite's pixel work alone: three times as long).
template <typename WritePart>
void WriteRowsThrough(const PixelTarget& target, const TRect& part, WritePart writePart)
{
    const TRect& area = target.area;
    WriteThrough& through = *target.writeThrough;
    const auto width = std::size_t(area.Width());
    const auto before = std::size_t(part.Left - area.Left);
    const std::size_t after = before + std::size_t(part.Width());
    for (int y = area.Top; y < area.Bottom; ++y) {
        Pixel* out = through.first + std::size_t(y - area.Top) * through.stride;
        const Pixel* kept = target.At(area.Left, y);
        if (y < part.Top || y >= part.Bottom) {
            StreamPixels(out, kept, width);
            continue;
        }
        // A row's strip pixel, when it has one, lies on one side of the part only.
        if (before > 0)
            StreamPixels(out, kept, before);
        writePart(out + before, y);
        if (after < width)
            StreamPixels(out + after, kept + after, width - after);
    }
    through.written = true;
}

// The box an operation draws in before any clipping; empty for one that draws nothing. A draw's far
// edges stop at the largest coordinate instead of overflowing: no canvas reaches beyond it.
TRect OperationBox(const CanvasOperation& operation)
{
    switch (operation.kind) {
    case CanvasOperation::Kind::Copy: {
        const TRect& dest = operation.area;
        return TRect{std::min(dest.Left, dest.Right), std::min(dest.Top, dest.Bottom), std::max(dest.Left, dest.Right),
                     std::max(dest.Top, dest.Bottom)};
    }
    case CanvasOperation::Kind::Draw: {
        const auto farEdge = [](std::int32_t origin, int extent) {
            return std::int32_t(std::min<std::int64_t>(std::int64_t{origin} + extent, INT32_MAX));
        };
        return TRect{operation.x, operation.y, farEdge(operation.x, operation.source->Width()),
                     farEdge(operation.y, operation.source->Height())};
    }
    case CanvasOperation::Kind::Fill:
        break;
    }
    return operation.area;
}

// Maps offset u of a destination extent onto a source extent of the given lengths (both positive).
std::int64_t ScaledOffset(std::int64_t u, std::int64_t sourceLength, std::int64_t destLength, bool mirrored)
{
    const std::int64_t offset = u * sourceLength / destLength;
    return mirrored ? sourceLength - 1 - offset : offset;
}

} // namespace

void CanvasEngine::SetClip(std::span<const TRect> clip)
{
    clip_.assign(clip.begin(), clip.end());
}

PixelTarget CanvasEngine::GridTarget() const
{
    return PixelTarget{grid_.Data(), std::size_t(grid_.Width()), TRect{0, 0, grid_.Width(), grid_.Height()}};
}

const PixelBuffer& CanvasEngine::Pixels()
{
    if (Registered())
        CarryOutPending();
    return grid_;
}

CanvasEngine* CanvasEngine::PendingOwnerOf(const PixelBuffer& pixels)
{
    for (CanvasEngine* engine : registered_.Items())
        if (&engine->grid_ == &pixels)
            return engine;
    return nullptr;
}

void CanvasEngine::ReadersCarryOut(const PixelBuffer& pixels, const CanvasEngine* except)
{
    // A carry-out may end other canvases' pending operations too, so the search starts again after each.
    for (bool found = true; found;) {
        found = false;
        for (CanvasEngine* reader : registered_.Items())
            if (reader != except && reader->pendingOperations_->Reads(pixels)) {
                reader->CarryOutPending();
                found = true;
                break;
            }
    }
}

void CanvasEngine::PixelsChanging(const PixelBuffer& pixels)
{
    KeyingChanging(pixels);
    ShownSource::Changing(pixels);
}

void CanvasEngine::KeyingChanging(const PixelBuffer& pixels)
{
    ReadersCarryOut(pixels, nullptr);
    if (CanvasEngine* owner = PendingOwnerOf(pixels))
        owner->CarryOutPending();
}

void CanvasEngine::SourceRowsNeeded(const CanvasOperation& operation, const TRect& part)
{
    if (operation.source == nullptr)
        return;
    CanvasEngine* owner = PendingOwnerOf(*operation.source);
    if (owner == nullptr)
        return;
    if (operation.kind == CanvasOperation::Kind::Draw) {
        owner->CarryOutRowsAbove(part.Bottom - operation.y);
        return;
    }
    if (!operation.UnscaledCopy()) {
        owner->CarryOutPending();
        return;
    }
    // Both rectangles run the same way: row y of the target reads the source row as far from the top.
    const TRect& dest = operation.area;
    const TRect& from = operation.sourceRect;
    const std::int64_t bottom =
        std::int64_t{std::min(from.Top, from.Bottom)} + (part.Bottom - std::min(dest.Top, dest.Bottom));
    owner->CarryOutRowsAbove(int(std::clamp<std::int64_t>(bottom, 0, operation.source->Height())));
}

bool CanvasEngine::DrawnThroughPending(const CanvasOperation& operation, const PixelTarget& target, const TRect& part)
{
    if (operation.kind != CanvasOperation::Kind::Draw || operation.mask != nullptr)
        return false;
    const CanvasEngine* owner = PendingOwnerOf(*operation.source);
    return owner != nullptr && owner->DrawPendingInto(target, part, operation.x, operation.y);
}

void CanvasEngine::Register()
{
    assert(pendingOperations_ != nullptr);
    registered_.Add(this, [](CanvasEngine& oldest) { oldest.CarryOutPending(); });
    inRegistry_ = true;
}

void CanvasEngine::Unregister()
{
    if (!inRegistry_)
        return;
    registered_.Remove(this);
    inRegistry_ = false;
}

void CanvasEngine::Run(const CanvasOperation& operation)
{
    if (!operation.Opaque() && !DrawsKeyed())
        throw Exception(FailureText::KeyedDrawOnWindow);
    // Operations pending elsewhere that read these pixels must see them as they were.
    ReadersCarryOut(grid_, this);
    ShownSource::Changing(grid_);
    const TRect area = Intersect(OperationBox(operation), Bounds());
    if (area.IsEmpty())
        return;
    const auto drawIn = [&](const TRect& part) {
        if (KeepPending(operation, part))
            return;
        const PixelTarget grid = GridTarget();
        for (int top = part.Top; top < part.Bottom; top += kRowsTogether)
            Perform(operation, grid, TRect{part.Left, top, part.Right, std::min(top + kRowsTogether, part.Bottom)});
    };
    // Unclipped, as every frame of the animation is: the whole area in one part.
    if (clip_.empty()) {
        drawIn(area);
        Changed(area);
        return;
    }
    TRect touched;
    for (const TRect& clip : clip_) {
        const TRect part = Intersect(area, clip);
        if (part.IsEmpty())
            continue;
        drawIn(part);
        touched = Union(touched, part);
    }
    if (!touched.IsEmpty())
        Changed(touched);
}

void CanvasEngine::PerformInOrder(std::span<const CanvasOperation> operations, std::span<const TRect> parts,
                                  const PixelTarget& target, const TRect& part)
{
    PixelTarget kept = target;
    kept.writeThrough = nullptr;
    const std::size_t count = operations.size();
    for (std::size_t i = 0; i < count; ++i) {
        const TRect inPart = Intersect(parts[i], part);
        if (inPart.IsEmpty())
            continue;
        const bool nextOnSamePart = i + 1 < count && parts[i + 1] == parts[i];
        if (nextOnSamePart && operations[i + 1].Opaque())
            continue;
        if (nextOnSamePart &&
            PerformKeyedOverCopy(operations[i], operations[i + 1], i + 2 == count ? target : kept, inPart)) {
            ++i;
            continue;
        }
        Perform(operations[i], i + 1 == count ? target : kept, inPart);
    }
}

bool CanvasEngine::PerformKeyedOverCopy(const CanvasOperation& copy, const CanvasOperation& draw,
                                        const PixelTarget& target, const TRect& part)
{
    if (!copy.UnscaledCopy() || draw.kind != CanvasOperation::Kind::Draw || draw.mask == nullptr)
        return false;
    const PixelBuffer* from = copy.source;
    const TRect& dest = copy.area;
    const TRect& sourceRect = copy.sourceRect;
    if (from == nullptr || dest.Width() <= 0 || dest.Height() <= 0 || PendingOwnerOf(*from) != nullptr ||
        PendingOwnerOf(*draw.source) != nullptr)
        return false;
    const std::int64_t sourceLeft = std::int64_t{sourceRect.Left} + (part.Left - dest.Left);
    const std::int64_t sourceTop = std::int64_t{sourceRect.Top} + (part.Top - dest.Top);
    if (sourceLeft < 0 || sourceTop < 0 || sourceLeft + part.Width() > from->Width() ||
        sourceTop + part.Height() > from->Height())
        return false;
    const auto pictureWidth = std::size_t(draw.source->Width());
    const auto underWidth = std::size_t(from->Width());
    const auto count = std::size_t(part.Width());
    const Pixel* drawn = draw.mask + std::size_t(part.Top - draw.y) * pictureWidth + std::size_t(part.Left - draw.x);
    const Pixel* under = from->Row(int(sourceTop)) + sourceLeft;
    if (target.writeThrough != nullptr) {
        // WriteRowsThrough asks for the part's rows in order, top to bottom.
        WriteRowsThrough(target, part, [&](Pixel* out, int) {
            StreamKeyed(out, under, drawn, count);
            under += underWidth;
            drawn += pictureWidth;
        });
        return true;
    }
    DrawKeyedRows({.out = target.At(part.Left, part.Top),
                   .outStride = target.stride,
                   .under = under,
                   .underStride = underWidth,
                   .add = drawn,
                   .addStride = pictureWidth,
                   .count = count,
                   .rows = std::size_t(part.Height())});
    return true;
}

void CanvasEngine::Perform(const CanvasOperation& operation, const PixelTarget& target, const TRect& part)
{
    if (DrawnThroughPending(operation, target, part))
        return;
    SourceRowsNeeded(operation, part);
    const int count = part.Right - part.Left;
    switch (operation.kind) {
    case CanvasOperation::Kind::Copy: {
        const TRect& dest = operation.area;
        const TRect& sourceRect = operation.sourceRect;
        const std::int64_t destLeft = std::min(dest.Left, dest.Right), destTop = std::min(dest.Top, dest.Bottom);
        const std::int64_t sourceLeft = std::min(sourceRect.Left, sourceRect.Right);
        const std::int64_t sourceTop = std::min(sourceRect.Top, sourceRect.Bottom);
        const PixelBuffer* from = operation.source;
        if (operation.UnscaledCopy()) {
            CopyUnscaled(target, part, from, sourceTop + (part.Top - destTop), sourceLeft + (part.Left - destLeft));
            break;
        }
        const bool mirrorX = (dest.Width() < 0) != (sourceRect.Width() < 0);
        const bool mirrorY = (dest.Height() < 0) != (sourceRect.Height() < 0);
        const std::int64_t dw = std::abs(dest.Width()), dh = std::abs(dest.Height());
        const std::int64_t sw = std::abs(sourceRect.Width()), sh = std::abs(sourceRect.Height());
        for (int y = part.Top; y < part.Bottom; ++y) {
            Pixel* out = target.At(part.Left, y);
            const std::int64_t sy = sourceTop + ScaledOffset(y - destTop, sh, dh, mirrorY);
            for (int i = 0; i < count; ++i) {
                const std::int64_t sx = sourceLeft + ScaledOffset(part.Left + i - destLeft, sw, dw, mirrorX);
                const bool inside = from != nullptr && sx >= 0 && sy >= 0 && sx < from->Width() && sy < from->Height();
                out[i] = inside ? from->At(int(sx), int(sy)) : kOutsideSource;
            }
        }
        break;
    }
    case CanvasOperation::Kind::Draw: {
        const PixelBuffer& pixels = *operation.source;
        const Pixel* mask = operation.mask;
        const auto first = [&](int row) {
            return std::size_t(row - operation.y) * std::size_t(pixels.Width()) + std::size_t(part.Left - operation.x);
        };
        if (target.writeThrough != nullptr) {
            WriteRowsThrough(target, part, [&](Pixel* out, int row) {
                if (mask == nullptr)
                    StreamPixels(out, pixels.Data() + first(row), std::size_t(count));
                else
                    StreamKeyed(out, target.At(part.Left, row), mask + first(row), std::size_t(count));
            });
            break;
        }
        if (mask != nullptr) {
            Pixel* out = target.At(part.Left, part.Top);
            DrawKeyedRows({.out = out,
                           .outStride = target.stride,
                           .under = out,
                           .underStride = target.stride,
                           .add = mask + first(part.Top),
                           .addStride = std::size_t(pixels.Width()),
                           .count = std::size_t(count),
                           .rows = std::size_t(part.Height())});
            break;
        }
        // Each row is stepped to, not worked out anew. A picture drawn on its own canvas overlaps itself.
        Pixel* out = target.At(part.Left, part.Top);
        const Pixel* in = pixels.Data() + first(part.Top);
        for (int row = part.Top; row < part.Bottom; ++row, out += target.stride, in += pixels.Width())
            std::memmove(out, in, std::size_t(count) * sizeof(Pixel));
        break;
    }
    case CanvasOperation::Kind::Fill:
        for (int y = part.Top; y < part.Bottom; ++y)
            std::fill_n(target.At(part.Left, y), count, PixelOf(operation.color));
        break;
    }
}
