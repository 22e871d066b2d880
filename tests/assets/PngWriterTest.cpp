// The generator's palette PNG encoding: byte by byte on a tiny picture, and through Qt's own PNG decoder on one
// that needs a full palette and more than one stored block.
#include "PngWriter.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace {

TEST(PngWriter, WritesPaletteInOrderOfFirstUseAndStoredRows)
{
    RgbImage image(2, 2);
    image.Set(0, 0, {1, 2, 3});
    image.Set(1, 0, {4, 5, 6});
    image.Set(0, 1, {4, 5, 6});
    image.Set(1, 1, {1, 2, 3});

    const std::vector<std::uint8_t> expected{
        0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n',                   // signature
        0, 0, 0, 13, 'I', 'H', 'D', 'R', 0, 0, 0, 2, 0, 0, 0, 2,       // 2 by 2
        8, 3, 0, 0, 0, 0x45, 0x68, 0xFD, 0x16,                         // 8-bit palette; CRC
        0, 0, 0, 6, 'P', 'L', 'T', 'E', 1, 2, 3, 4, 5, 6,              // two colours, first seen first
        0x95, 0x53, 0x6F, 0x48,                                        //
        0, 0, 0, 17, 'I', 'D', 'A', 'T', 0x78, 0x01,                   // zlib header
        0x01, 6, 0, 0xF9, 0xFF,                                        // final stored block of 6 bytes
        0, 0, 1, 0, 1, 0,                                              // rows: filter byte, indices
        0x00, 0x0C, 0x00, 0x03, 0x48, 0xBB, 0x62, 0x3B,                // Adler-32; CRC
        0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};
    EXPECT_EQ(EncodePng8(image), expected);
}

// Every colour a palette can hold, over more row bytes than one stored block carries.
RgbImage FullPalettePicture()
{
    RgbImage image(300, 250);
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x) {
            const auto index = std::uint8_t((x + 7 * y) % 256);
            image.Set(x, y, {index, std::uint8_t(255 - index), std::uint8_t(index / 2)});
        }
    return image;
}

TEST(PngWriter, QtDecodesEveryPixelOfAFullPalette)
{
    const RgbImage image = FullPalettePicture();
    const std::vector<std::uint8_t> bytes = EncodePng8(image);
    const QImage decoded = QImage::fromData(bytes.data(), int(bytes.size()), "PNG");
    ASSERT_FALSE(decoded.isNull());
    EXPECT_EQ(decoded.format(), QImage::Format_Indexed8);
    EXPECT_EQ(decoded.colorCount(), 256);
    ASSERT_EQ(decoded.width(), image.Width());
    ASSERT_EQ(decoded.height(), image.Height());
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x) {
            const Rgb c = image.At(x, y);
            ASSERT_EQ(decoded.pixel(x, y), qRgb(c.red, c.green, c.blue)) << "at " << x << "," << y;
        }
}

TEST(PngWriter, RefusesAPictureOfMoreThan256Colours)
{
    RgbImage image = FullPalettePicture();
    image.Set(0, 0, {1, 1, 1});
    EXPECT_THROW(EncodePng8(image), std::invalid_argument);
}

TEST(PngWriter, UnwritableFolderThrows)
{
    EXPECT_THROW(WritePng8("/nonexistent-folder/icon.png", RgbImage(1, 1)), std::runtime_error);
}

} // namespace
