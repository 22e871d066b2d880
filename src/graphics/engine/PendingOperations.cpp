// Keeping one more operation, where it fits.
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
