// The caption that shows the frame rate.
#pragma once

#include <cstdint>
#include <string>

// The figure for frames counted over one timer interval in milliseconds, rounded half to even:
// the interval is taken as exactly elapsed, no clock is read.
std::int64_t FramesPerSecond(std::int32_t frames, std::uint32_t intervalMilliseconds);

std::string FrameRateCaption(std::int64_t framesPerSecond);
