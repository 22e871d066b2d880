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

// Calls drawRow(out, under, add) for each row, from the top.
template <typename DrawRow>
inline void EachRow(const KeyedRows& rows, DrawRow drawRow)
{
    Pixel* out = rows.out;
    const Pixel* under = rows.under;
    const Pixel* add = rows.add;
    for (std::size_t row = 0; row < rows.rows;
         ++row, out += rows.outStride, under += rows.underStride, add += rows.addStride)
        drawRow(out, under, add);
}

#if defined(__SSE2__)
void DrawKeyedSse2(const KeyedRows& rows)
{
    const std::size_t count = rows.count;
    EachRow(rows, [count](Pixel* out, const Pixel* under, const Pixel* add) {
        std::size_t i = 0;
        for (; i + 4 <= count; i += 4) {
            const __m128i u = _mm_loadu_si128(reinterpret_cast<const __m128i*>(under + i));
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(add + i));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), KeyedOver4(u, a));
        }
        DrawKeyedPixels(out + i, under + i, add + i, count - i);
    });
}

// The pixels after a row's last whole vector go in one vector too, its lanes past the row masked off: a
// row's tail costs no loop of its own, and the mask is the same for every row. The rows are walked here,
// not by EachRow: code built for any processor cannot take this row's AVX2 code in line.
__attribute__((target("avx2"))) void DrawKeyedAvx2(const KeyedRows& rows)
{
    const std::size_t count = rows.count;
    const std::size_t whole = count - count % 8;
    const __m256i lanes =
        _mm256_cmpgt_epi32(_mm256_set1_epi32(int(count - whole)), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
    Pixel* out = rows.out;
    const Pixel* under = rows.under;
    const Pixel* add = rows.add;
    for (std::size_t row = 0; row < rows.rows;
         ++row, out += rows.outStride, under += rows.underStride, add += rows.addStride) {
        for (std::size_t i = 0; i < whole; i += 8) {
            const __m256i u = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(under + i));
            const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(add + i));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), KeyedOver8(u, a));
        }
        if (whole == count)
            continue;
        const __m256i u = _mm256_maskload_epi32(reinterpret_cast<const int*>(under + whole), lanes);
        const __m256i a = _mm256_maskload_epi32(reinterpret_cast<const int*>(add + whole), lanes);
        _mm256_maskstore_epi32(reinterpret_cast<int*>(out + whole), lanes, KeyedOver8(u, a));
    }
}

using DrawKeyedFunction = void (*)(const KeyedRows&);

constinit ProcessorChoice<void, const KeyedRows&> drawKeyed{
    [] { return ProcessorHasAvx2() ? DrawKeyedFunction{DrawKeyedAvx2} : DrawKeyedFunction{DrawKeyedSse2}; }};
#endif

} // namespace

void DrawKeyedRows(const KeyedRows& rows)
{
#if defined(__SSE2__)
    drawKeyed(rows);
#else
    EachRow(rows,
            [&](Pixel* out, const Pixel* under, const Pixel* add) { DrawKeyedPixels(out, under, add, rows.count); });
#endif
}
