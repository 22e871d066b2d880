#include "KeyedSprite.h"

#include <algorithm>
#include <cstring>

namespace {

void BlendRow(Pixel* __restrict out, const Pixel* __restrict keep, const Pixel* __restrict add, int count)
{
    for (int i = 0; i < count; ++i)
        out[i] = (out[i] & keep[i]) | add[i];
}

} // namespace

KeyedSprite::KeyedSprite(const PixelBuffer& picture, TColor key) : pixels_(picture)
{
    const std::size_t count = std::size_t(picture.Width()) * std::size_t(picture.Height());
    keep_.resize(count);
    add_.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const bool keyed = ColorOf(picture.Data()[i]) == key;
        keep_[i] = keyed ? ~Pixel{0} : Pixel{0};
        add_[i] = keyed ? Pixel{0} : picture.Data()[i];
    }
}

void KeyedSprite::DrawKeyed(const PixelView& target) const
{
    const int width = std::min(Width(), target.width);
    for (int y = 0; y < std::min(Height(), target.height); ++y) {
        const std::size_t first = std::size_t(y) * std::size_t(Width());
        BlendRow(target.Row(y), keep_.data() + first, add_.data() + first, width);
    }
}

void KeyedSprite::DrawOpaque(const PixelView& target) const
{
    const int width = std::min(Width(), target.width);
    for (int y = 0; y < std::min(Height(), target.height); ++y)
        std::memcpy(target.Row(y), pixels_.Row(y), std::size_t(width) * sizeof(Pixel));
}
