/*
 * Moves the sprite one diagonal pixel per call, carrying position and step in the object; the step
 * turns before the move.
 */
#include "SpriteMotion.h"

#include "BounceAndStrips.h"

#include <algorithm>

std::array<TRect, 2> SpriteMotion::Advance(int outerWidth, int outerHeight, int spriteWidth, int spriteHeight)
{
    stepX_ = Bounce(x_, stepX_, outerWidth, spriteWidth);
    stepY_ = Bounce(y_, stepY_, outerHeight, spriteHeight);
    const int prevX = x_, prevY = y_;
    x_ += stepX_;
    y_ += stepY_;
    return UncoveredStrips(prevX, prevY, x_, y_, spriteWidth, spriteHeight);
}

TRect SpriteMotion::SweepArea(int outerWidth, int outerHeight, int spriteWidth, int spriteHeight)
{
    // With outer 100 and sprite 20, x turns at 81, so the right edge reaches 101.
    return Rect(0, 0, std::max(outerWidth, spriteWidth) + 1, std::max(outerHeight, spriteHeight) + 1);
}
