// The sprite ready for composing every frame: its pixels with the colour key folded in once, in rows
// framed by keyed pixels, so that one branch-free pass over the frame's box draws it at either offset.
#pragma once

#include "PixelBuffer.h"

#include <vector>

class KeyedSprite {
public:
    // Pixels of the key colour become keyed (all bits 0); every other pixel is stored as PixelOf its
    // colour, whose set high byte marks it drawn. Opaque: no pixel is keyed.
    KeyedSprite(const PixelBuffer& picture, TColor key, bool opaque);

    int Width() const { return width_; }
    // No pixel is keyed: every pixel of the sprite is drawn.
    bool Opaque() const { return opaque_; }
    int Height() const { return height_; }

    // Row y of the sprite, readable from column -1 to column Width(): row -1, row Height() and the
    // columns either side of the picture are keyed.
    const Pixel* Row(int y) const { return framed_.data() + std::size_t(y + 1) * stride_ + 1; }

    // The bit of a drawn pixel that a vector pass turns into a whole-pixel mask with one shift.
    static constexpr Pixel kDrawnBit = 0x80000000u;

private:
    Pixel* MutableRow(int y) { return framed_.data() + std::size_t(y + 1) * stride_ + 1; }

    int width_;
    int height_;
    bool opaque_;
    std::size_t stride_;
    std::vector<Pixel> framed_;
};
