// Colour keying: the mask a keyed picture keeps, and the pixel a keyed draw leaves.
#pragma once

#include "Color.h"
#include "PixelBuffer.h"

#include <cstdint>

// A keyed picture's mask holds, per pixel, the picture's pixel, or 0 where it has the key colour. Every
// drawn pixel has its top bit set (PixelOf), so that its sign alone tells a draw which pixel to take,
// with no test per pixel and no second array to read.
constexpr Pixel MaskPixel(Pixel pixel, Pixel key)
{
    return pixel == key ? Pixel{0} : pixel | PixelOf(clBlack);
}

// The pixel a keyed draw leaves over under: the mask's pixel where it is drawn, under where the key was.
constexpr Pixel KeyedOver(Pixel under, Pixel add)
{
    return add | (under & ~Pixel(std::int32_t(add) >> 31));
}
