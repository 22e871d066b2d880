// The caption that shows the frame rate.
#pragma once

#include <cstdint>
#include <string>

// The figure for frames counted over one timer interval in milliseconds, rounded half to even:
// the interval is taken as exactly elapsed, no clock is read.
std::int64_t FramesPerSecond(std::int32_t frames, std::uint32_t intervalMilliseconds);

// The caption is the prefix, the figure in decimal and the suffix.
inline constexpr const char* kFrameRateCaptionPrefix = "Framolux    ";
inline constexpr const char* kFrameRateCaptionSuffix = " FPS; Click to start, Press [Return] to exit";

std::string FrameRateCaption(std::int64_t framesPerSecond);
