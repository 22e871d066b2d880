// Streaming pixel copies and keyed draws: non-temporal stores, 32 bytes at a time where the CPU has AVX2,
// 16 with SSE2, plain stores elsewhere.
#include "StreamedCopy.h"

#include "Keying.h"
#include "ProcessorChoice.h"

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace {

#if defined(__SSE2__)
// The aligned streaming stores fault on an address that is not a multiple of their own size, so
// the vector loops below may start only where this holds for 16 or 32 bytes.
bool AlignedTo(const Pixel* to, std::uintptr_t bytes)
{
    return reinterpret_cast<std::uintptr_t>(to) % bytes == 0;
}

// The pixels before the first aligned vector and after the last whole one are streamed too: a plain
// store would load their line into this core's cache.
void StreamEdge(Pixel* to, const Pixel* from, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        _mm_stream_si32(reinterpret_cast<int*>(to + i), int(from[i]));
}

void StreamSse2(Pixel* to, const Pixel* from, std::size_t count)
{
    std::size_t i = 0;
    // Single pixels lead up to the first 16-byte boundary of the target, three at most for a
    // target aligned to whole pixels. With the target 8 bytes past a boundary and a count of 11,
    // two go singly, two vectors take eight, and one is left for the tail. The test of count comes
    // first, so a run that ends before the boundary stops there.
    for (; i < count && !AlignedTo(to + i, 16); ++i)
        StreamEdge(to + i, from + i, 1);
    // Only the target is aligned; the source may lie at another offset from a boundary, hence the
    // unaligned load.
    for (; i + 4 <= count; i += 4)
        _mm_stream_si128(reinterpret_cast<__m128i*>(to + i), _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i)));
    // Zero to three pixels are left, and a count of zero stores nothing.
    StreamEdge(to + i, from + i, count - i);
}

// Half the stores of SSE2's for the same bytes.
__attribute__((target("avx2"))) void StreamAvx2(Pixel* to, const Pixel* from, std::size_t count)
{
    std::size_t i = 0;
    // The wider store needs a 32-byte boundary, so up to seven pixels may go singly here.
    for (; i < count && !AlignedTo(to + i, 32); ++i)
        StreamEdge(to + i, from + i, 1);
    for (; i + 8 <= count; i += 8)
        _mm256_stream_si256(reinterpret_cast<__m256i*>(to + i), _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + i)));
    StreamEdge(to + i, from + i, count - i);
}

void StreamKeyedEdge(Pixel* to, const Pixel* under, const Pixel* add, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        _mm_stream_si32(reinterpret_cast<int*>(to + i), int(KeyedOver(under[i], add[i])));
}

void StreamKeyedSse2(Pixel* to, const Pixel* under, const Pixel* add, std::size_t count)
{
    std::size_t i = 0;
    for (; i < count && !AlignedTo(to + i, 16); ++i)
        StreamKeyedEdge(to + i, under + i, add + i, 1);
    for (; i + 4 <= count; i += 4) {
        const __m128i u = _mm_loadu_si128(reinterpret_cast<const __m128i*>(under + i));
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(add + i));
        // Each lane is stored, with under's pixel where the mask is 0: the target is written in
        // full and its old pixels are never read.
        _mm_stream_si128(reinterpret_cast<__m128i*>(to + i), KeyedOver4(u, a));
    }
    StreamKeyedEdge(to + i, under + i, add + i, count - i);
}

__attribute__((target("avx2"))) void StreamKeyedAvx2(Pixel* to, const Pixel* under, const Pixel* add, std::size_t count)
{
    std::size_t i = 0;
    for (; i < count && !AlignedTo(to + i, 32); ++i)
        StreamKeyedEdge(to + i, under + i, add + i, 1);
    for (; i + 8 <= count; i += 8) {
        const __m256i u = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(under + i));
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(add + i));
        _mm256_stream_si256(reinterpret_cast<__m256i*>(to + i), KeyedOver8(u, a));
    }
    StreamKeyedEdge(to + i, under + i, add + i, count - i);
}

using StreamFunction = void (*)(Pixel*, const Pixel*, std::size_t);
using StreamKeyedFunction = void (*)(Pixel*, const Pixel*, const Pixel*, std::size_t);

// Both variants are cast to one pointer type, which the conditional needs to yield a single
// result. The AVX2 one is picked only after the processor check, as its instructions would fault
// elsewhere.
constinit ProcessorChoice<void, Pixel*, const Pixel*, std::size_t> stream{
    [] { return ProcessorHasAvx2() ? StreamFunction{StreamAvx2} : StreamFunction{StreamSse2}; }};
constinit ProcessorChoice<void, Pixel*, const Pixel*, const Pixel*, std::size_t> streamKeyed{
    [] { return ProcessorHasAvx2() ? StreamKeyedFunction{StreamKeyedAvx2} : StreamKeyedFunction{StreamKeyedSse2}; }};
#endif

} // namespace

void StreamPixels(Pixel* to, const Pixel* from, std::size_t count)
{
#if defined(__SSE2__)
    stream(to, from, count);
#else
    // The ranges must not overlap, as memcpy requires.
    std::memcpy(to, from, count * sizeof(Pixel));
#endif
}

void StreamKeyed(Pixel* to, const Pixel* under, const Pixel* add, std::size_t count)
{
#if defined(__SSE2__)
    streamKeyed(to, under, add, count);
#else
    for (std::size_t i = 0; i < count; ++i)
        to[i] = KeyedOver(under[i], add[i]);
#endif
}
