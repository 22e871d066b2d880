// Reader of Windows BMP pictures: decodes bytes into pixels, or fails with the user's words.
//
// Reads 1, 2, 4, 8, 16, 24 and 32 bits per pixel, uncompressed, RLE4, RLE8, RLE24 (OS/2), BITFIELDS and
// ALPHABITFIELDS; bottom-up and top-down; the OS/2 12-, 16- and 64-byte info headers and the Windows
// 40-, 52-, 56-, 108- and 124-byte ones. Alpha is ignored: every pixel comes out opaque. Refuses
// embedded JPEG and PNG, OS/2 Huffman 1D and 64 bits per pixel. Colour profiles are not applied.
#pragma once

#include "BmpError.h"
#include "PixelBuffer.h"

#include <cstdint>
#include <span>
#include <string>

namespace BmpLimits {
// 8192 x 8192: far larger than any screen this program draws on, and its 256 MiB of pixels is still an
// allocation a desktop can bear. Bounds every picture, above all RLE ones, whose size no count of file
// bytes backs (a few bytes can leave the whole picture undefined).
inline constexpr std::uint64_t MaxPixelCount = std::uint64_t{1} << 26;
// The largest picture at 32 bits per pixel, plus room for headers, colour tables and embedded profiles.
// No file the reader accepts is larger, so a larger one is refused before any of it is read.
inline constexpr std::uint64_t MaxFileBytes = MaxPixelCount * 4 + (std::uint64_t{16} << 20);
} // namespace BmpLimits

// Decodes a whole file's bytes, top row first. An empty span gives an empty picture.
// Throws BmpError with FailureText::StreamReadError (the bytes end within a part the headers announce),
// ::InvalidBitmap (anything else the reader refuses, a picture above maxPixelCount included) or
// ::OutOfMemory. maxPixelCount can only lower BmpLimits::MaxPixelCount; the fuzz target lowers it so
// that no single run spends long filling pixels.
PixelBuffer DecodeBmp(std::span<const std::uint8_t> bytes, std::uint64_t maxPixelCount = BmpLimits::MaxPixelCount);

// Opens the file by the name as given (relative names against the current folder) and decodes it,
// reading the headers first and then only the pixel data, so that a picture the headers refuse is
// never read. A file that cannot be opened or is not a regular file fails with "Cannot open file <name>";
// a read error with FailureText::StreamReadError; a file above BmpLimits::MaxFileBytes with ::InvalidBitmap.
PixelBuffer ReadBmpFile(const std::string& fileName);
