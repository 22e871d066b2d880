// The check of a window read back from the window system against the scene the last frame must have left.
#pragma once

#include "PixelBuffer.h"

#include <cstdint>
#include <optional>

// The sprite as the frame draws it: the picture at its place, its key-coloured pixels see-through
// when keyed.
struct SceneSprite {
    const PixelBuffer& pixels;
    bool keyed;
    int x;
    int y;
};

// The client area of that size: the backdrop at the origin, clBtnFace beyond it, the sprite (if one
// shows) over both.
PixelBuffer ExpectedScene(int width, int height, const PixelBuffer& backdrop, const std::optional<SceneSprite>& sprite);

struct PixelDifference {
    int x = 0;
    int y = 0;
    // 0 where the pixel lies outside one of the two pictures.
    Pixel actual = 0;
    Pixel expected = 0;
};

struct SceneDifference {
    std::int64_t differingPixels = 0;
    // The first in reading order, top row first.
    std::optional<PixelDifference> first;
};

// Pixels compared over the larger of the two sizes: a pixel that only one picture has differs.
SceneDifference CompareScene(const PixelBuffer& expected, const PixelBuffer& actual);
