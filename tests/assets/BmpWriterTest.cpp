// The BMP writer, byte by byte, on a picture whose rows need padding.
#include "BmpWriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

TEST(BmpWriter, WritesHeadersAndPaddedRowsBottomUp)
{
    RgbImage image(3, 2);
    image.Set(0, 0, {1, 2, 3});
    image.Set(1, 0, {4, 5, 6});
    image.Set(2, 0, {7, 8, 9});
    image.Set(0, 1, {10, 11, 12});
    image.Set(1, 1, {13, 14, 15});
    image.Set(2, 1, {16, 17, 18});

    const std::vector<std::uint8_t> expected{
        'B', 'M', 78, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, // file: size 54 + 2 rows of 12, pixels at 54
        40, 0, 0, 0, 3, 0, 0, 0, 2, 0, 0, 0,           // 40-byte header, 3 by 2, bottom-up
        1, 0, 24, 0, 0, 0, 0, 0, 24, 0, 0, 0,          // one plane, 24 bits, uncompressed, 24 pixel bytes
        0x13, 0x0B, 0, 0, 0x13, 0x0B, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        12, 11, 10, 15, 14, 13, 18, 17, 16, 0, 0, 0, // bottom row first, blue green red, padded to 12
        3, 2, 1, 6, 5, 4, 9, 8, 7, 0, 0, 0};
    EXPECT_EQ(BmpBuilder::Rgb24(image).Build(), expected);
}

TEST(BmpWriter, UnwritableFolderThrows)
{
    EXPECT_THROW(WriteBmp24("/nonexistent-folder/picture.bmp", RgbImage(1, 1)), std::runtime_error);
}

} // namespace
