// Helpers the picture tests share: outcomes of a load, pixel lists, names for parameterised cases.
#pragma once

#include "BmpReader.h"
#include "PixelBuffer.h"
#include "PixelFixtures.h"
#include "ScratchFolder.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <vector>

// What a load gave: a picture, or the failure's message and detail.
struct Outcome {
    std::optional<PixelBuffer> picture;
    std::string message;
    std::string detail;
};

template <typename Load>
Outcome OutcomeOf(Load&& load)
{
    try {
        return Outcome{load(), {}, {}};
    } catch (const BmpError& error) {
        return Outcome{std::nullopt, error.Message(), error.Detail()};
    }
}

using fixture::AllPixels;

// A name fit for a parameterised test: every character but letters and digits becomes '_'.
inline std::string TestNameFrom(std::string text)
{
    std::replace_if(
        text.begin(), text.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return text;
}
