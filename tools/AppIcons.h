// The program's icon in the sizes that title bars, menus and launchers ask for: the sprite's face on a
// transparent ground, drawn small as pixel art and enlarged by whole factors.
#pragma once

#include "PixelArtScale.h"
#include "ShippedPictures.h"

#include <array>

struct AppIcon {
    const char* fileName;
    int size;
    // The size the face is drawn at; the icon repeats each of its pixels size / artSize times. Drawn
    // directly at a large size the face's shading would need more colours than a palette holds.
    int artSize;
};

inline constexpr std::array<AppIcon, 6> kAppIcons{{
    {"framolux-16x16.png", 16, 16},
    {"framolux-32x32.png", 32, 32},
    {"framolux-48x48.png", 48, 24},
    {"framolux-64x64.png", 64, 32},
    {"framolux-128x128.png", 128, 32},
    {"framolux-256x256.png", 256, 32},
}};

static_assert(
    [] {
        for (const AppIcon& icon : kAppIcons)
            if (icon.artSize < 1 || icon.size % icon.artSize != 0)
                return false;
        return true;
    }(),
    "every icon is its art enlarged by a whole factor");

// The icon's files leave this colour transparent: the ground and the eye holes, which the sprites key out.
inline constexpr Rgb kAppIconTransparent = kSpriteKey;

// Square, so the face stays round; its ground is kAppIconTransparent.
inline RgbImage MakeAppIcon(const AppIcon& icon)
{
    return ScaledUp(MakeSprite(icon.artSize, icon.artSize), icon.size / icon.artSize);
}
