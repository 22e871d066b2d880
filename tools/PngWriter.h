// Encodes pictures of at most 256 colours as palette PNG files, with no compression library.
#pragma once

#include "RgbImage.h"

#include <cstdint>
#include <string>
#include <vector>

// The whole file: 8-bit palette in order of first appearance (top row first), rows unfiltered, zlib data in
// stored blocks. Throws std::invalid_argument when the picture has more than 256 colours.
std::vector<std::uint8_t> EncodePng8(const RgbImage& image);

// Writes EncodePng8(image) to path; throws std::runtime_error when the file cannot be written.
void WritePng8(const std::string& path, const RgbImage& image);
