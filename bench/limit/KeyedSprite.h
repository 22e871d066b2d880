// The sprite ready for drawing every frame: its pixels and, derived once, the masks of a keyed draw.
#pragma once

#include "PixelBuffer.h"
#include "PixelView.h"

#include <vector>

class KeyedSprite {
public:
    KeyedSprite(const PixelBuffer& picture, TColor key);

    int Width() const { return pixels_.Width(); }
    int Height() const { return pixels_.Height(); }

    // Key-coloured pixels leave the target as it is: target = (target & keep) | add, word by word,
    // with no branch per pixel, so the compiler vectorises it.
    void DrawKeyed(const PixelView& target) const;
    // Every pixel replaces the target's.
    void DrawOpaque(const PixelView& target) const;

private:
    PixelBuffer pixels_;
    std::vector<Pixel> keep_;
    std::vector<Pixel> add_;
};
