// A grid of 32-bit pixels (0xFFRRGGBB), row-major, top row first, no padding between rows.
#pragma once

#include "Color.h"

#include <cstddef>
#include <cstdint>
#include <vector>

using Pixel = std::uint32_t;

// The stored form of a colour: the high byte is always set, as the window system's 32-bit formats expect.
constexpr Pixel PixelOf(TColor color) { return 0xFF000000u | color; }
constexpr TColor ColorOf(Pixel pixel) { return pixel & 0x00FFFFFFu; }

class PixelBuffer {
public:
    PixelBuffer() = default;
    PixelBuffer(int width, int height, Pixel fill);

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool IsEmpty() const { return width_ == 0 || height_ == 0; }

    Pixel* Row(int y) { return pixels_.data() + std::size_t(y) * std::size_t(width_); }
    const Pixel* Row(int y) const { return pixels_.data() + std::size_t(y) * std::size_t(width_); }
    Pixel At(int x, int y) const { return Row(y)[x]; }
    void Set(int x, int y, Pixel p) { Row(y)[x] = p; }

    Pixel* Data() { return pixels_.data(); }
    const Pixel* Data() const { return pixels_.data(); }
    std::size_t SizeInBytes() const { return pixels_.size() * sizeof(Pixel); }
    std::size_t CapacityInBytes() const { return pixels_.capacity() * sizeof(Pixel); }

    // New size; the overlapping part keeps its pixels, the rest is filled.
    void Resize(int width, int height, Pixel fill);

    friend bool operator==(const PixelBuffer&, const PixelBuffer&) = default;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<Pixel> pixels_;
};
