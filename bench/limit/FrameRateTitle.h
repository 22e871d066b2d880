// The window title of one 100 ms tick, written into a caller's buffer so that no tick allocates.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

class FrameRateTitle {
public:
    // Ticks are 100 ms apart, so the figure is ten times the frames counted in one tick.
    std::string_view Format(std::int64_t framesInTick);

private:
    std::array<char, 96> text_{};
};
