/*
 * Formats the caption into the object's own buffer, so the next call overwrites what an earlier
 * view shows.
 */
#include "FrameRateTitle.h"

#include "FrameRate.h"

#include <cstdio>

std::string_view FrameRateTitle::Format(std::int64_t framesInTick)
{
    // 7 frames in a tick give the figure 70.
    const int length = std::snprintf(text_.data(), text_.size(), "%s%lld%s", kFrameRateCaptionPrefix,
                                     static_cast<long long>(framesInTick * 10), kFrameRateCaptionSuffix);
    return {text_.data(), std::size_t(length)};
}
