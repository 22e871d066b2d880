// What a BMP file's headers say about its pixels, read and checked before any pixel is touched.
#pragma once

#include "BmpCursor.h"
#include "PixelBuffer.h"

#include <array>
#include <cstddef>
#include <cstdint>

enum class BmpEncoding {
    Indexed, // 1, 2, 4 or 8 bits per pixel through the colour table
    Bgr24,   // 8-bit blue, green, red
    Masked,  // 16 or 32 bits per pixel split by channel masks
    Rle4,
    Rle8,
    Rle24,
};

// One colour channel of a 16- or 32-bit pixel, brought to 8 bits.
class BmpChannel {
public:
    BmpChannel() = default;
    explicit BmpChannel(std::uint32_t mask);

    // round(v * 255 / max), whatever the channel's width, so that a full channel gives 255.
    // A channel without bits gives 0.
    std::uint8_t Extract(std::uint32_t pixel) const
    {
        if (max_ == 0)
            return 0;
        const std::uint64_t value = (pixel & mask_) >> shift_;
        return std::uint8_t((value * 510 + max_) / (std::uint64_t{2} * max_));
    }

private:
    std::uint32_t mask_ = 0;
    unsigned shift_ = 0;    // from the mask's lowest bit down to bit 0
    std::uint32_t max_ = 0; // the channel's largest value, mask >> shift
};

// Index 0..255 for any picture up to 8 bits per pixel; entries the file does not hold stay black.
using BmpPalette = std::array<Pixel, 256>;

struct BmpHeader {
    int width = 0;
    int height = 0; // positive; the row order is in topDown
    bool topDown = false;
    int bitCount = 0;
    BmpEncoding encoding = BmpEncoding::Indexed;
    std::uint32_t pixelOffset = 0;
    BmpPalette palette{};
    BmpChannel red, green, blue;

    // Bytes from one stored row to the next: whole 32-bit words.
    std::uint64_t RowStride() const { return (std::uint64_t(width) * unsigned(bitCount) + 31) / 32 * 4; }
    // Bytes a row's pixels occupy, without the padding.
    std::uint64_t RowBytes() const { return (std::uint64_t(width) * unsigned(bitCount) + 7) / 8; }
    bool Compressed() const
    {
        return encoding == BmpEncoding::Rle4 || encoding == BmpEncoding::Rle8 || encoding == BmpEncoding::Rle24;
    }
};

// The most bytes ReadBmpHeader reads (takes, rather than skips): the 14-byte file header, the largest
// info header, the masks after a short one and the colour table's first 256 entries. The first this
// many bytes of a file are all that its headers need, however long the file.
inline constexpr std::size_t kMaxHeaderBytes = 14 + 124 + 16 + 256 * 4;

// Reads the file header, the info header, the channel masks and the colour table, in that order.
// Refuses what the reader cannot or will not decode, a picture above maxPixelCount included.
BmpHeader ReadBmpHeader(BmpCursor& cursor, std::uint64_t maxPixelCount);

// Bytes of an uncompressed picture's pixel data: every row but the last with its padding.
std::uint64_t UncompressedDataBytes(const BmpHeader& header);
