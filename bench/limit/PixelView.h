// Rows of 32-bit pixels owned elsewhere (an X shared-memory image), with a stride of its own.
#pragma once

#include "PixelBuffer.h"

#include <cstddef>

struct PixelView {
    Pixel* data = nullptr;
    int width = 0;
    int height = 0;
    std::size_t stride = 0; // in pixels

    Pixel* Row(int y) const { return data + std::size_t(y) * stride; }
};
