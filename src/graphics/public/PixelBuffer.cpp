// Allocation and resizing of pixel grids.
#include "PixelBuffer.h"

#include <algorithm>
#include <cassert>

PixelBuffer::PixelBuffer(int width, int height, Pixel fill)
    : width_(width), height_(height), pixels_(std::size_t(width) * std::size_t(height), fill)
{
    assert(width >= 0 && height >= 0);
}

void PixelBuffer::Resize(int width, int height, Pixel fill)
{
    if (width == width_ && height == height_)
        return;
    // Rows lie exactly width pixels apart, so a new width shifts every row after the first; hence
    // a fresh grid, copied row by row.
    PixelBuffer resized(width, height, fill);
    // Going from 4 x 2 to 3 x 5 keeps three pixels in each of two rows.
    const int keptWidth = std::min(width, width_);
    const int keptHeight = std::min(height, height_);
    for (int y = 0; y < keptHeight; ++y)
        std::copy_n(Row(y), keptWidth, resized.Row(y));
    *this = std::move(resized);
}
