// libFuzzer target: any bytes through the picture reader, from memory. A failure in the user's words is
// a fine answer; anything else that escapes, and every sanitizer report, is a crash.
#include "BmpReader.h"

#include <cstddef>
#include <cstdint>

// RLE pictures of any size up to the limit cost only a few bytes, and filling their pixels would
// dominate every run at the program's own limit. The check against the limit is the same code; the
// file target (bmp_file_fuzzer.cpp) runs at the program's own limits.
constexpr std::uint64_t kFuzzPixelLimit = std::uint64_t{1} << 20;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try {
        DecodeBmp({data, size}, kFuzzPixelLimit);
    } catch (const Exception&) {
    }
    return 0;
}
