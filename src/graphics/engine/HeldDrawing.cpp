// The held operations of a frame and the test of whether one more fits them.
#include "HeldDrawing.h"

bool HeldDrawing::Hold(const CanvasOperation& operation, const TRect& part)
{
    if (count_ == operations_.size())
        return false;
    operations_[count_] = operation;
    parts_[count_] = part;
    ++count_;
    return true;
}

bool HeldDrawing::Reads(const PixelBuffer& pixels) const
{
    for (std::size_t i = 0; i < count_; ++i) {
        if (operations_[i].source == &pixels)
            return true;
    }
    return false;
}

const DrawnArea& HeldDrawing::Area()
{
    CoverOf(std::span(parts_).first(count_), area_);
    return area_;
}
