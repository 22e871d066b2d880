// Writes Windows BMP files: 24-bit pictures as picture files usually are, or any header fields as given,
// for files made to be malformed.
#pragma once

#include "RgbImage.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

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
    std::vector<std::uint32_t> palette{}; // 0xRRGGBB each, which the file holds as blue, green, red, 0
    std::vector<std::uint8_t> pixels{};

    // A plain 24-bit picture: rows bottom-up, each padded to four bytes. colourAt(x, y) gives the pixel
    // at x, y counted from the top-left corner, as 0xRRGGBB.
    template <typename ColourAt>
    static BmpBuilder Rgb24(std::int32_t width, std::int32_t height, ColourAt&& colourAt)
    {
        BmpBuilder picture{.width = width, .height = height};
        const std::size_t padding = (4 - std::size_t(width) * 3 % 4) % 4;
        for (std::int32_t y = height - 1; y >= 0; --y) {
            for (std::int32_t x = 0; x < width; ++x) {
                const std::uint32_t colour = colourAt(x, y);
                // Blue, green, red: the colour's own bytes from the lowest up.
                picture.pixels.insert(picture.pixels.end(), {std::uint8_t(colour), std::uint8_t(colour >> 8),
                                                             std::uint8_t(colour >> 16)});
            }
            picture.pixels.insert(picture.pixels.end(), padding, 0);
        }
        return picture;
    }

    static BmpBuilder Rgb24(const RgbImage& image);

    // The whole file.
    std::vector<std::uint8_t> Build() const;
};

// Writes BmpBuilder::Rgb24(image).Build() to path; throws std::runtime_error when the file cannot be written.
void WriteBmp24(const std::string& path, const RgbImage& image);
