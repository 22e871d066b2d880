// Small pixel grids for drawing tests: named colours, a grid from a list, a grid back to a list.
#pragma once

#include "PixelBuffer.h"

#include <vector>

namespace fixture {

inline constexpr Pixel R = PixelOf(RGB(255, 0, 0));
inline constexpr Pixel G = PixelOf(RGB(0, 255, 0));
inline constexpr Pixel B = PixelOf(clBlue);
inline constexpr Pixel W = PixelOf(RGB(255, 255, 255));
inline constexpr Pixel F = PixelOf(clBtnFace);
inline constexpr Pixel K = PixelOf(clBlack);

// A grid `width` pixels wide holding the pixels row by row.
inline PixelBuffer Grid(int width, const std::vector<Pixel>& pixels)
{
    PixelBuffer grid(width, int(pixels.size()) / width, 0);
    for (std::size_t i = 0; i < pixels.size(); ++i)
        grid.Set(int(i) % width, int(i) / width, pixels[i]);
    return grid;
}

inline std::vector<Pixel> AllPixels(const PixelBuffer& grid)
{
    return {grid.Data(), grid.Data() + std::size_t(grid.Width()) * std::size_t(grid.Height())};
}

} // namespace fixture
