// The expected scene and its comparison with the pixels the window system holds.
#include "SceneCheck.h"

#include "Color.h"

#include <algorithm>

// Builds the picture a window should show and compares it with the one it does show. ExpectedScene
// paints in layers, ground colour, then backdrop, then sprite, so each later layer covers the
// earlier. CompareScene walks two pictures pixel by pixel, counts the differences and keeps the
// first.
PixelBuffer ExpectedScene(int width, int height, const PixelBuffer& backdrop, const std::optional<SceneSprite>& sprite)
{
    PixelBuffer scene(width, height, PixelOf(clBtnFace));
    // Clipped to the smaller size, so neither the row read nor the row written is overrun.
    const int backdropWidth = std::min(width, backdrop.Width());
    for (int y = 0; y < std::min(height, backdrop.Height()); ++y)
        std::copy_n(backdrop.Row(y), backdropWidth, scene.Row(y));
    if (!sprite)
        return scene;
    const PixelBuffer& pixels = sprite->pixels;
    for (int sy = 0; sy < pixels.Height(); ++sy)
        for (int sx = 0; sx < pixels.Width(); ++sx) {
            // The sprite's place may be negative or reach past the edges; pixels outside the scene
            // are dropped one by one.
            const int x = sprite->x + sx, y = sprite->y + sy;
            const Pixel own = pixels.At(sx, sy);
            // A keyed pixel leaves the ground, which the scene already holds.
            if (x >= 0 && y >= 0 && x < width && y < height && !(sprite->keyed && own == PixelOf(clBlue)))
                scene.Set(x, y, own);
        }
    return scene;
}

SceneDifference CompareScene(const PixelBuffer& expected, const PixelBuffer& actual)
{
    const auto at = [](const PixelBuffer& picture, int x, int y) {
        return x < picture.Width() && y < picture.Height() ? picture.At(x, y) : Pixel{0};
    };
    SceneDifference difference;
    const int width = std::max(expected.Width(), actual.Width());
    const int height = std::max(expected.Height(), actual.Height());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Pixel shown = at(actual, x, y), wanted = at(expected, x, y);
            // Tested apart from the colours, because the 0 that stands in for a missing pixel may
            // equal a real one. With heights 3 and 2 at width 4, the four pixels of the third row
            // differ whatever their colour.
            const bool bothHaveIt = x < std::min(expected.Width(), actual.Width()) &&
                                    y < std::min(expected.Height(), actual.Height());
            if (bothHaveIt && shown == wanted)
                continue;
            // The count before the increment is 0 only at the first difference, so later ones
            // leave the record alone.
            if (difference.differingPixels++ == 0)
                difference.first = PixelDifference{x, y, shown, wanted};
        }
    return difference;
}
