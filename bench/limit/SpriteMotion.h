// The sprite's bounce across the window's outer size and the strips of its old place that each move uncovers.
#pragma once

#include "Rect.h"

#include <array>

class SpriteMotion {
public:
    // Back to the top-left corner, stepping up and left so that the first bounce turns it down and right.
    void Restart() { *this = SpriteMotion{}; }

    // One frame: bounce on the outer size, move one pixel on each axis, and return the part of the old
    // rectangle that the new one leaves uncovered, as two rectangles in drawing order (one row, one column).
    std::array<TRect, 2> Advance(int outerWidth, int outerHeight, int spriteWidth, int spriteHeight);

    int X() const { return x_; }
    int Y() const { return y_; }

    // Where every place of a sweep lies: from the origin to one pixel past the outer size, or past the
    // sprite where it is the larger.
    static TRect SweepArea(int outerWidth, int outerHeight, int spriteWidth, int spriteHeight);

private:
    int x_ = 0;
    int y_ = 0;
    int stepX_ = -1;
    int stepY_ = -1;
};
