// The sprite's motion: the bounce rule and the strips a one-pixel diagonal move uncovers.
#pragma once

#include "Rect.h"

#include <array>
#include <cstdint>

// Turns the step at an edge: past outer - size, or at 0. Outer is the window's outer extent, so the
// sprite runs one pixel beyond it, out of view, before it turns.
constexpr std::int32_t Bounce(std::int32_t position, std::int32_t delta, std::int32_t outer, std::int32_t size)
{
    if (outer - size < position)
        return -delta;
    if (position == 0)
        return -delta;
    return delta;
}

// The part of the sprite's old rectangle (at previous) that the new one (at next, one pixel away on
// each axis) does not cover: one row and one column, w + h - 1 pixels in all.
constexpr std::array<TRect, 2> UncoveredStrips(std::int32_t prevX, std::int32_t prevY, std::int32_t nextX,
                                               std::int32_t nextY, std::int32_t w, std::int32_t h)
{
    if (prevX < nextX && prevY < nextY) // right and down: the old top row, the old left column below it
        return {Rect(prevX, prevY, prevX + w, nextY), Rect(prevX, nextY, nextX, prevY + h)};
    if (prevX < nextX) // right and up: the old left column, the old bottom row right of it
        return {Rect(prevX, prevY, nextX, prevY + h), Rect(nextX, nextY + h, prevX + w, prevY + h)};
    if (prevY < nextY) // left and down: the old top row, the old right column below it
        return {Rect(prevX, prevY, prevX + w, nextY), Rect(nextX + w, nextY, prevX + w, prevY + h)};
    // left and up: the old bottom row, the old right column above it
    return {Rect(prevX, nextY + h, prevX + w, prevY + h), Rect(nextX + w, prevY, prevX + w, nextY + h)};
}
