/*
 * Paints each row as a stretch copied from the backdrop followed by kBeyond, cropping a backdrop
 * larger than the scenery.
 */
#include "Scenery.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr Pixel kBeyond = PixelOf(clBtnFace);

} // namespace

void PaintScenery(const PixelView& scenery, const PixelBuffer& backdrop)
{
    const int copied = std::min(scenery.width, backdrop.Width());
    for (int y = 0; y < scenery.height; ++y) {
        Pixel* row = scenery.Row(y);
        // Below the backdrop nothing is copied, and the fill takes the whole row.
        const int inside = y < backdrop.Height() ? copied : 0;
        if (inside > 0)
            std::memcpy(row, backdrop.Row(y), std::size_t(inside) * sizeof(Pixel));
        std::fill(row + inside, row + scenery.width, kBeyond);
    }
}
