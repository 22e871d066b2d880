#include "SpriteMotion.h"

namespace {

// Turns at the far edge once the sprite has passed it by a pixel, and at the near edge on reaching 0.
int Bounced(int step, int position, int outerExtent, int spriteExtent)
{
    if (outerExtent - spriteExtent < position || position == 0)
        return -step;
    return step;
}

} // namespace

std::array<TRect, 2> SpriteMotion::Advance(int outerWidth, int outerHeight, int spriteWidth, int spriteHeight)
{
    stepX_ = Bounced(stepX_, x_, outerWidth, spriteWidth);
    stepY_ = Bounced(stepY_, y_, outerHeight, spriteHeight);
    const int prevX = x_, prevY = y_;
    x_ += stepX_;
    y_ += stepY_;
    const int w = spriteWidth, h = spriteHeight;

    if (prevX < x_ && prevY < y_) // right and down: old top row, then old left column below it
        return {Rect(prevX, prevY, prevX + w, y_), Rect(prevX, y_, x_, prevY + h)};
    if (prevX < x_) // right and up: old left column, then old bottom row right of it
        return {Rect(prevX, prevY, x_, prevY + h), Rect(x_, y_ + h, prevX + w, prevY + h)};
    if (prevY < y_) // left and down: old top row, then old right column below it
        return {Rect(prevX, prevY, prevX + w, y_), Rect(x_ + w, y_, prevX + w, prevY + h)};
    // left and up: old bottom row, then old right column above it
    return {Rect(prevX, y_ + h, prevX + w, prevY + h), Rect(x_ + w, prevY, prevX + w, y_ + h)};
}
