// The held operations of a frame and the test of whether one more fits them.
#include "HeldDrawing.h"

#include "Bitmap.h"

namespace {

std::int64_t AreaOf(const TRect& rect)
{
    return rect.Width() * rect.Height();
}

} // namespace

bool HeldDrawing::Hold(const CanvasOperation& operation, const TRect& part)
{
    const TRect box = Union(box_, part);
    const std::int64_t partsArea = partsArea_ + AreaOf(part);
    // A frame's strips and sprite fill their box but for two corner pixels; parts far apart would make
    // the server copy, and the ring carry, mostly nothing.
    if (count_ == operations_.size() || (count_ > 0 && AreaOf(box) > 2 * partsArea))
        return false;
    operations_[count_] = operation;
    parts_[count_] = part;
    ++count_;
    box_ = box;
    partsArea_ = partsArea;
    return true;
}

bool HeldDrawing::Reads(const PixelBuffer& pixels) const
{
    for (std::size_t i = 0; i < count_; ++i) {
        const CanvasOperation& operation = operations_[i];
        if (operation.source == &pixels || (operation.picture != nullptr && &operation.picture->Pixels() == &pixels))
            return true;
    }
    return false;
}

DrawnArea HeldDrawing::Area() const
{
    return CoverOf(std::span(parts_).first(count_));
}
