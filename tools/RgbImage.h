// A 24-bit picture as the asset generator builds it: red, green and blue per pixel, top row first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;

    friend bool operator==(const Rgb&, const Rgb&) = default;
};

class RgbImage {
public:
    RgbImage(int width, int height) : width_(width), height_(height), pixels_(std::size_t(width) * std::size_t(height)) {}

    int Width() const { return width_; }
    int Height() const { return height_; }

    Rgb At(int x, int y) const { return pixels_[Index(x, y)]; }
    void Set(int x, int y, Rgb color) { pixels_[Index(x, y)] = color; }

private:
    std::size_t Index(int x, int y) const { return std::size_t(y) * std::size_t(width_) + std::size_t(x); }

    int width_;
    int height_;
    std::vector<Rgb> pixels_;
};
