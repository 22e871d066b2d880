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
        const int inside = y < backdrop.Height() ? copied : 0;
        if (inside > 0)
            std::memcpy(row, backdrop.Row(y), std::size_t(inside) * sizeof(Pixel));
        std::fill(row + inside, row + scenery.width, kBeyond);
    }
}

void CopyFromScenery(const PixelView& scenery, const TRect& rect, const PixelView& target)
{
    const int left = std::clamp(rect.Left, 0, scenery.width);
    const int right = std::clamp(rect.Right, left, scenery.width);
    const int before = left - rect.Left;
    for (int row = 0; row < target.height; ++row) {
        Pixel* out = target.Row(row);
        const int y = rect.Top + row;
        if (y < 0 || y >= scenery.height || right == left) {
            std::fill(out, out + target.width, kBeyond);
            continue;
        }
        std::fill(out, out + before, kBeyond);
        std::memcpy(out + before, scenery.Row(y) + left, std::size_t(right - left) * sizeof(Pixel));
        std::fill(out + before + (right - left), out + target.width, kBeyond);
    }
}
