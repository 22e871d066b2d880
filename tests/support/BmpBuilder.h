// Hand-built BMP files for the tests, field by field, and whole 24-bit pictures made from their pixels.
#pragma once

#include "Color.h"

#include <cstdint>
#include <optional>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

// A 14-byte file header and a 40-byte info header with these fields, then the masks, the colour table
// and the pixel data exactly as given. The pixel offset points just past the table unless set.
struct BmpBuilder {
    char signature[2] = {'B', 'M'};
    std::uint32_t infoHeaderSize = 40; // the size field only: the header written is always 40 bytes
    std::int32_t width = 1;
    std::int32_t height = 1;
    std::uint16_t planes = 1;
    std::uint16_t bitCount = 24;
    std::uint32_t compression = 0;
    std::uint32_t colorsUsed = 0;
    std::optional<std::uint32_t> pixelOffset{};
    std::vector<std::uint32_t> masks{};
    std::vector<TColor> palette{}; // written as blue, green, red, 0
    Bytes pixels{};

    // A plain 24-bit picture as picture files usually are: rows bottom-up, each padded to four bytes.
    // colourAt(x, y) gives the pixel at x, y counted from the top-left corner.
    template <typename ColourAt>
    static BmpBuilder Rgb24(std::int32_t width, std::int32_t height, ColourAt&& colourAt)
    {
        BmpBuilder picture{.width = width, .height = height};
        const std::size_t padding = (4 - std::size_t(width) * 3 % 4) % 4;
        for (std::int32_t y = height - 1; y >= 0; --y) {
            for (std::int32_t x = 0; x < width; ++x) {
                const TColor colour = colourAt(x, y);
                // Blue, green, red: the colour's own bytes from the lowest up.
                picture.pixels.insert(picture.pixels.end(), {std::uint8_t(colour), std::uint8_t(colour >> 8),
                                                             std::uint8_t(colour >> 16)});
            }
            picture.pixels.insert(picture.pixels.end(), padding, 0);
        }
        return picture;
    }

    Bytes Build() const
    {
        Bytes out;
        const auto put16 = [&](std::uint32_t v) {
            out.push_back(std::uint8_t(v));
            out.push_back(std::uint8_t(v >> 8));
        };
        const auto put32 = [&](std::uint32_t v) {
            put16(v & 0xFFFF);
            put16(v >> 16);
        };
        const std::size_t headers = 14 + 40 + 4 * masks.size() + 4 * palette.size();
        out.push_back(std::uint8_t(signature[0]));
        out.push_back(std::uint8_t(signature[1]));
        put32(std::uint32_t(headers + pixels.size()));
        put32(0);
        put32(pixelOffset.value_or(std::uint32_t(headers)));
        put32(infoHeaderSize);
        put32(std::uint32_t(width));
        put32(std::uint32_t(height));
        put16(planes);
        put16(bitCount);
        put32(compression);
        put32(std::uint32_t(pixels.size()));
        put32(2835); // 72 dpi, both ways
        put32(2835);
        put32(colorsUsed);
        put32(0);
        for (const std::uint32_t mask : masks)
            put32(mask);
        for (const TColor colour : palette)
            put32(colour);
        out.insert(out.end(), pixels.begin(), pixels.end());
        return out;
    }
};

// The first count bytes of a file.
inline Bytes Cut(Bytes bytes, std::size_t count)
{
    bytes.resize(count);
    return bytes;
}
