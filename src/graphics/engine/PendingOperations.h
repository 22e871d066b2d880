// Drawing operations kept for later, a handful at most.
//
// A window's are kept until its frame ends, a picture's until its pixels are read; one more than fits
// has the ones kept carried out first.
#pragma once

#include "CanvasOperation.h"
#include "DrawnArea.h"

#include <array>
#include <cstddef>
#include <span>

class PendingOperations {
public:
    // Keeps the operation's part; false, keeping nothing, when no room is left: the kept ones must be
    // carried out first. Asked for every operation kept, so in line.
    bool Add(const CanvasOperation& operation, const TRect& part)
    {
        if (count_ == operations_.size())
            return false;
        operations_[count_] = operation;
        parts_[count_] = part;
        ++count_;
        return true;
    }
    bool Empty() const { return count_ == 0; }
    // True when a kept operation reads the pixels: its copy's source or its picture's. Asked before every
    // operation, so in line.
    bool Reads(const PixelBuffer& pixels) const
    {
        for (const CanvasOperation& operation : Operations())
            if (operation.source == &pixels)
                return true;
        return false;
    }
    // The kept operations in the order they came, and the part of each.
    std::span<const CanvasOperation> Operations() const { return std::span(operations_).first(count_); }
    std::span<const TRect> Parts() const { return std::span(parts_).first(count_); }
    // Forgets the kept ones; their storage stays as it is until the next Add.
    void Clear() { count_ = 0; }

private:
    std::array<CanvasOperation, kMostGatheredParts> operations_{};
    std::array<TRect, kMostGatheredParts> parts_{};
    std::size_t count_ = 0;
};
