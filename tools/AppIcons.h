// The program's icon in the two sizes that title bars and menus ask for: the sprite's face on its blue ground.
#pragma once

#include "ShippedPictures.h"

#include <array>

struct AppIcon {
    const char* fileName;
    int size;
};

inline constexpr std::array<AppIcon, 2> kAppIcons{{
    {"framolux-16x16.png", 16},
    {"framolux-32x32.png", 32},
}};

// Square, so the face stays round; the ground is the sprites' key colour, drawn opaque.
inline RgbImage MakeAppIcon(const AppIcon& icon)
{
    return MakeSprite(icon.size, icon.size);
}
