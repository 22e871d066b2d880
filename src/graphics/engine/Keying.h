// Colour keying: the mask a keyed picture keeps, and the pixel a keyed draw leaves.
#pragma once

#include "Color.h"
#include "PixelBuffer.h"

#include <cstdint>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

// A keyed picture's mask holds, per pixel, the picture's pixel, or 0 where it has the key colour. Every
// drawn pixel has its top bit set (PixelOf), so that its sign alone tells a draw which pixel to take,
// with no test per pixel and no second array to read.
constexpr Pixel MaskPixel(Pixel pixel, Pixel key)
{
    return pixel == key ? Pixel{0} : pixel | PixelOf(clBlack);
}

// The pixel a keyed draw leaves over under: the mask's pixel where it is drawn, under where the key was.
constexpr Pixel KeyedOver(Pixel under, Pixel add)
{
    return add | (under & ~Pixel(std::int32_t(add) >> 31));
}

#if defined(__SSE2__)
// KeyedOver a vector at a time: a drawn pixel's sign spread over it masks the pixel under away.
inline __m128i KeyedOver4(__m128i under, __m128i add)
{
    return _mm_or_si128(add, _mm_andnot_si128(_mm_srai_epi32(add, 31), under));
}

__attribute__((target("avx2"))) inline __m256i KeyedOver8(__m256i under, __m256i add)
{
    return _mm256_or_si256(add, _mm256_andnot_si256(_mm256_srai_epi32(add, 31), under));
}
#endif
