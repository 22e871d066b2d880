// Keyed rows a vector at a time: 8 pixels with AVX2, 4 with SSE2, one by one elsewhere.
#include "KeyedRow.h"

#include "Keying.h"
#include "ProcessorChoice.h"

namespace {

void DrawKeyedPixels(Pixel* out, const Pixel* under, const Pixel* add, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        out[i] = KeyedOver(under[i], add[i]);
}

#if defined(__SSE2__)
void DrawKeyedSse2(Pixel* out, const Pixel* under, const Pixel* add, std::size_t count)
{
    std::size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i u = _mm_loadu_si128(reinterpret_cast<const __m128i*>(under + i));
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(add + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), KeyedOver4(u, a));
    }
    DrawKeyedPixels(out + i, under + i, add + i, count - i);
}

// The pixels after the last whole vector go in one vector too, its lanes past the row masked off: a
// row's tail costs no loop of its own.
__attribute__((target("avx2"))) void DrawKeyedAvx2(Pixel* out, const Pixel* under, const Pixel* add, std::size_t count)
{
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i u = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(under + i));
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(add + i));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), KeyedOver8(u, a));
    }
    if (i == count)
        return;
    const __m256i lanes = _mm256_cmpgt_epi32(_mm256_set1_epi32(int(count - i)), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
    const __m256i u = _mm256_maskload_epi32(reinterpret_cast<const int*>(under + i), lanes);
    const __m256i a = _mm256_maskload_epi32(reinterpret_cast<const int*>(add + i), lanes);
    _mm256_maskstore_epi32(reinterpret_cast<int*>(out + i), lanes, KeyedOver8(u, a));
}

using DrawKeyedFunction = void (*)(Pixel*, const Pixel*, const Pixel*, std::size_t);

constinit ProcessorChoice<void, Pixel*, const Pixel*, const Pixel*, std::size_t> drawKeyed{
    [] { return ProcessorHasAvx2() ? DrawKeyedFunction{DrawKeyedAvx2} : DrawKeyedFunction{DrawKeyedSse2}; }};
#endif

} // namespace

void DrawKeyedRow(Pixel* out, const Pixel* under, const Pixel* add, std::size_t count)
{
#if defined(__SSE2__)
    drawKeyed(out, under, add, count);
#else
    DrawKeyedPixels(out, under, add, count);
#endif
}
