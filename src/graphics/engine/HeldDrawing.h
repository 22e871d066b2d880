// Drawing operations held for later: a window's for one frame, which reach the window system as one put
// of the box around them, or a picture's until its pixels are read.
#pragma once

#include "Canvas.h"
#include "DrawnArea.h"

#include <array>
#include <cstddef>
#include <span>

class HeldDrawing {
public:
    // Holds the operation's part; false, holding nothing, when no room is left: the held ones must be
    // carried out first.
    bool Hold(const CanvasOperation& operation, const TRect& part);
    bool Empty() const { return count_ == 0; }
    // True when a held operation reads the pixels: its copy's source or its picture's.
    bool Reads(const PixelBuffer& pixels) const;
    // What the held parts cover, valid until the next call.
    const DrawnArea& Area();
    // The held operations in the order they were held, and the part of each.
    std::span<const CanvasOperation> Operations() const { return std::span(operations_).first(count_); }
    std::span<const TRect> Parts() const { return std::span(parts_).first(count_); }
    void Clear() { count_ = 0; }

private:
    std::array<CanvasOperation, kMostGatheredParts> operations_{};
    std::array<TRect, kMostGatheredParts> parts_{};
    std::size_t count_ = 0;
    DrawnArea area_;
};
