// Encodes pictures as 24-bit uncompressed bottom-up Windows BMP files.
#pragma once

#include "RgbImage.h"

#include <cstdint>
#include <string>
#include <vector>

// The whole file: file header, 40-byte information header, rows bottom-up padded to four bytes.
std::vector<std::uint8_t> EncodeBmp24(const RgbImage& image);

// Writes EncodeBmp24(image) to path; throws std::runtime_error when the file cannot be written.
void WriteBmp24(const std::string& path, const RgbImage& image);
