/*
 * Zero-fills the framed store, then writes only the picture's own pixels, so the border stays
 * keyed.
 */
#include "KeyedSprite.h"

// A 16x12 picture takes stride 18 and 18 * 14 = 252 pixels.
KeyedSprite::KeyedSprite(const PixelBuffer& picture, TColor key, bool opaque)
    : width_(picture.Width()),
      height_(picture.Height()),
      opaque_(opaque),
      stride_(std::size_t(picture.Width()) + 2),
      framed_(stride_ * std::size_t(picture.Height() + 2), Pixel{0})
{
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            const Pixel p = picture.At(x, y);
            MutableRow(y)[x] = !opaque && ColorOf(p) == key ? Pixel{0} : PixelOf(ColorOf(p));
        }
}
