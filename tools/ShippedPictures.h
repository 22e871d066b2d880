// The four pictures the program ships with, drawn in integer arithmetic so every build makes the same bytes.
#pragma once

#include "RgbImage.h"

#include <array>

// The sprites' key colour. The backdrop never uses it, so tests can find the sprite by it.
inline constexpr Rgb kSpriteKey{0, 0, 255};
// The window's colour beyond the backdrop. The backdrop never uses it, so tests can tell the two apart.
inline constexpr Rgb kButtonFace{240, 240, 240};

enum class PictureKind { Background, Figure };

struct ShippedPicture {
    const char* fileName;
    PictureKind kind;
    int width;
    int height;
};

inline constexpr std::array<ShippedPicture, 4> kShippedPictures{{
    {"blu.bmp", PictureKind::Background, 1920, 1200},
    {"figlo3.bmp", PictureKind::Figure, 32, 24},
    {"figlo2.bmp", PictureKind::Figure, 64, 48},
    {"figlo.bmp", PictureKind::Figure, 256, 256},
}};

// Gradients under stripes, rings, discs, a chequered panel and a grid: every neighbouring pair of rows
// and of columns differs, so a strip restored from the wrong place or a sprite's trail shows.
RgbImage MakeBackdrop(int width, int height);

// A face on a kSpriteKey ground: outlined ball, key-coloured eye holes, a smile and a highlight.
// No pixel of the face itself is kSpriteKey.
RgbImage MakeSprite(int width, int height);

RgbImage MakePicture(const ShippedPicture& picture);
