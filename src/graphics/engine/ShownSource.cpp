// Which of a window's pixels show its backdrop's, kept from the operations that drew them.
#include "ShownSource.h"

#include <algorithm>

namespace {

// The picture whose pixels the operation puts at their own coordinates, unchanged: an opaque draw at the
// origin, or a copy to the rectangle it reads; nullptr for any other.
const PixelBuffer* DrawnInPlace(const CanvasOperation& operation)
{
    switch (operation.kind) {
    case CanvasOperation::Kind::Draw:
        return operation.mask == nullptr && operation.x == 0 && operation.y == 0 ? operation.source : nullptr;
    case CanvasOperation::Kind::Copy:
        return operation.area == operation.sourceRect && !operation.area.IsEmpty() ? operation.source : nullptr;
    case CanvasOperation::Kind::Fill:
        return nullptr;
    }
    return nullptr;
}

// Takes part off rect where what is left of rect is a rectangle; else leaves rect as it is. In place,
// field by field: built anew and returned, the rectangle went through vector registers and back.
void Uncover(TRect& rect, const TRect& part)
{
    if (Intersect(rect, part).IsEmpty())
        return;
    if (part.Left <= rect.Left && part.Right >= rect.Right) {
        if (part.Top <= rect.Top)
            rect.Top = std::min(part.Bottom, rect.Bottom);
        else if (part.Bottom >= rect.Bottom)
            rect.Bottom = part.Top;
    } else if (part.Top <= rect.Top && part.Bottom >= rect.Bottom) {
        if (part.Left <= rect.Left)
            rect.Left = std::min(part.Right, rect.Right);
        else if (part.Right >= rect.Right)
            rect.Right = part.Left;
    }
}

} // namespace

void ShownSource::Note(const CanvasOperation& operation, const TRect& part, const TRect& bounds, const PixelBuffer& own)
{
    if (source_ != nullptr && bounds != bounds_)
        Forget();
    const PixelBuffer* inPlace = DrawnInPlace(operation);
    if (inPlace == &own)
        inPlace = nullptr;
    if (inPlace != nullptr && inPlace == source_) {
        Settle(part);
        return;
    }
    // A picture drawn in place over all it can cover, and over all the source covers: what the window
    // shows there is that picture's.
    if (inPlace != nullptr && Contains(part, Intersect(bounds, TRect{0, 0, inPlace->Width(), inPlace->Height()})) &&
        (source_ == nullptr || Contains(part, area_))) {
        ShowWhole(*inPlace, bounds);
        return;
    }
    if (source_ != nullptr)
        Unsettle(part);
}

bool ShownSource::Shows(std::span<const TRect> rects, const TRect& bounds) const
{
    if (source_ == nullptr || bounds != bounds_)
        return false;
    const auto unsettled = std::span(unsettled_).first(unsettledCount_);
    return std::all_of(rects.begin(), rects.end(), [&](const TRect& rect) {
        return Contains(area_, rect) && std::none_of(unsettled.begin(), unsettled.end(), [&](const TRect& other) {
                   return !Intersect(other, rect).IsEmpty();
               });
    });
}

void ShownSource::Forget()
{
    if (source_ == nullptr)
        return;
    source_ = nullptr;
    unsettledCount_ = 0;
    holding_.Remove(this);
}

void ShownSource::ShowWhole(const PixelBuffer& source, const TRect& bounds)
{
    if (source_ == nullptr)
        holding_.Add(this, [](ShownSource& oldest) { oldest.Forget(); });
    source_ = &source;
    bounds_ = bounds;
    area_ = Intersect(bounds, TRect{0, 0, source.Width(), source.Height()});
    unsettledCount_ = 0;
}

void ShownSource::Settle(const TRect& part)
{
    std::size_t kept = 0;
    for (std::size_t i = 0; i < unsettledCount_; ++i) {
        Uncover(unsettled_[i], part);
        if (!unsettled_[i].IsEmpty())
            unsettled_[kept++] = unsettled_[i];
    }
    unsettledCount_ = kept;
}

void ShownSource::Unsettle(const TRect& drawn)
{
    // Beyond the source nothing is known anyway: a repaint's background there is no rectangle to keep.
    const TRect part = Intersect(drawn, area_);
    if (part.IsEmpty())
        return;
    // A sprite's new place holds what is left of its old one: one rectangle from frame to frame.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < unsettledCount_; ++i) {
        if (Contains(unsettled_[i], part))
            return;
        if (!Contains(part, unsettled_[i]))
            unsettled_[kept++] = unsettled_[i];
    }
    unsettledCount_ = kept;
    if (unsettledCount_ == kMostUnsettled) {
        unsettled_[kMostUnsettled - 1] = Union(unsettled_[kMostUnsettled - 1], part);
        return;
    }
    unsettled_[unsettledCount_++] = part;
}
