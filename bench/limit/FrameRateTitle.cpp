#include "FrameRateTitle.h"

#include <cstdio>

std::string_view FrameRateTitle::Format(std::int64_t framesInTick)
{
    const int length = std::snprintf(text_.data(), text_.size(), "Framolux    %lld FPS; Click to start, Press [Return] to exit",
                                     static_cast<long long>(framesInTick * 10));
    return {text_.data(), std::size_t(length)};
}
