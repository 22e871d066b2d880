// The memory's copy rate on one core: streamed copies of a buffer larger than the caches, as the frame's
// pixels are streamed into the shared memory the X server reads.
//
// copy_rate SECONDS
//   copies for that long after one pass to fault the buffers in, and prints
//   bytes_per_second B passes P megabytes M
// B counts the bytes copied (each read once and written once). scripts/bench runs it pinned to the
// measured program's CPU for the physical limit, and on other CPUs as a load of memory traffic.
#include "StreamedCopy.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <string_view>
#include <system_error>
#include <vector>

namespace {

// Twice the last-level cache of the machines measured here (32 MiB): every pass goes to memory.
constexpr std::size_t kBufferBytes = std::size_t{64} << 20;
constexpr std::size_t kPixels = kBufferBytes / sizeof(Pixel);

// The seconds of the command line, or 0 for anything but a number of seconds above 0 and up to a year.
double Seconds(std::string_view text)
{
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc{} && end == text.data() + text.size() && value > 0 && value <= 366 * 86400.0 ? value : 0;
}

} // namespace

int main(int argc, char** argv)
{
    const double seconds = argc == 2 ? Seconds(argv[1]) : 0;
    if (seconds == 0) {
        std::fprintf(stderr, "usage: copy_rate SECONDS (above 0, up to a year)\n");
        return 2;
    }
    std::vector<Pixel> from(kPixels, 0x00123456u), to(kPixels, 0);
    StreamPixels(to.data(), from.data(), kPixels);
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    const auto end = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    long long passes = 0;
    Clock::time_point now = start;
    while (now < end) {
        StreamPixels(to.data(), from.data(), kPixels);
        ++passes;
        now = Clock::now();
    }
    const double elapsed = std::chrono::duration<double>(now - start).count();
    std::printf("bytes_per_second %.0f passes %lld megabytes %zu\n", double(passes) * double(kBufferBytes) / elapsed,
                passes, kBufferBytes >> 20);
    // The copy must not be optimised away: its last pixel is read.
    return to[kPixels - 1] == from[kPixels - 1] ? 0 : 1;
}
