// Encodes pictures of at most 256 colours as palette PNG files, deflated with zlib.
#pragma once

#include "RgbImage.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The whole file: 8-bit palette in order of first appearance (top row first), rows unfiltered and
// deflated at zlib's best compression. Pixels of the transparent colour, where one is given, are fully
// transparent; all others are opaque. Throws std::invalid_argument when the picture has more than 256
// colours, std::runtime_error when zlib fails.
std::vector<std::uint8_t> EncodePng8(const RgbImage& image, std::optional<Rgb> transparent = std::nullopt);

// Writes EncodePng8(image, transparent) to path; throws std::runtime_error when the file cannot be written.
void WritePng8(const std::string& path, const RgbImage& image, std::optional<Rgb> transparent = std::nullopt);
