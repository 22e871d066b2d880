// The kept operations and the test of whether one more fits them.
#include "PendingOperations.h"

bool PendingOperations::Add(const CanvasOperation& operation, const TRect& part)
{
    if (count_ == operations_.size())
        return false;
    operations_[count_] = operation;
    parts_[count_] = part;
    ++count_;
    return true;
}

bool PendingOperations::Reads(const PixelBuffer& pixels) const
{
    for (const CanvasOperation& operation : Operations())
        if (operation.source == &pixels)
            return true;
    return false;
}
