#include "BoxComposer.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

void ComposeBox(const PixelView& scenery, const TRect& box, int spriteX, int spriteY, const KeyedSprite& sprite,
                const PixelView& out)
{
    const int width = int(box.Width()), height = int(box.Height());
    const int dx = spriteX - box.Left, dy = spriteY - box.Top;
    for (int row = 0; row < height; ++row) {
        const Pixel* under = scenery.Row(box.Top + row) + box.Left;
        // Rows above and below the sprite, and the columns beside it, are keyed: no test per row.
        const Pixel* over = sprite.Row(row - dy) - dx;
        Pixel* to = out.Row(row);
#if defined(__SSE2__)
        for (int x = 0; x < width; x += 4) {
            const __m128i u = _mm_loadu_si128(reinterpret_cast<const __m128i*>(under + x));
            const __m128i o = _mm_loadu_si128(reinterpret_cast<const __m128i*>(over + x));
            // Keyed pixels are all zero, so the sprite's pixels can be or-ed in whole.
            const __m128i drawn = _mm_srai_epi32(o, 31);
            _mm_stream_si128(reinterpret_cast<__m128i*>(to + x), _mm_or_si128(o, _mm_andnot_si128(drawn, u)));
        }
#else
        for (int x = 0; x < width; ++x)
            to[x] = (over[x] & KeyedSprite::kDrawnBit) != 0 ? over[x] : under[x];
#endif
    }
#if defined(__SSE2__)
    // Streaming stores are weakly ordered: all of them land before the put that tells the server to read.
    _mm_sfence();
#endif
}
