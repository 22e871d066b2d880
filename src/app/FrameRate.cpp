// The frame rate from a tick's frame count, and the caption that shows it.
#include "FrameRate.h"

#include <cmath>

std::int64_t FramesPerSecond(std::int32_t frames, std::uint32_t intervalMilliseconds)
{
    // Extended precision keeps frames / (interval / 1000) within a few billionths of the exact
    // quotient, so 100 ms always gives exactly ten times the count.
    constexpr float millisecondsPerSecond = 1000.0f;
    const long double seconds = static_cast<long double>(intervalMilliseconds) / millisecondsPerSecond;
    return std::llrint(static_cast<long double>(frames) / seconds);
}

std::string FrameRateCaption(std::int64_t framesPerSecond)
{
    return kFrameRateCaptionPrefix + std::to_string(framesPerSecond) + kFrameRateCaptionSuffix;
}
