// The generator's palette PNG encoding: byte by byte and inflated again on a tiny picture, through Qt's
// own PNG decoder with a full palette and with a transparent colour, and deflated rows that repeat.
#include "PngWriter.h"

#include <QImage>

#include <gtest/gtest.h>

#include <zlib.h>

#include <array>
#include <cstdint>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

struct Chunk {
    std::string type;
    Bytes data;
};

// The chunks after the signature; fails the test where one's length or check is wrong.
std::vector<Chunk> ChunksOf(const Bytes& file)
{
    const auto big32 = [&](std::size_t at) {
        return std::uint32_t(file[at]) << 24 | std::uint32_t(file[at + 1]) << 16 | std::uint32_t(file[at + 2]) << 8 |
               file[at + 3];
    };
    std::vector<Chunk> chunks;
    for (std::size_t at = 8; at < file.size();) {
        EXPECT_LE(at + 12, file.size());
        if (at + 12 > file.size())
            break;
        const std::size_t length = big32(at);
        EXPECT_LE(at + 12 + length, file.size());
        if (at + 12 + length > file.size())
            break;
        EXPECT_EQ(big32(at + 8 + length), crc32(0, file.data() + at + 4, uInt(4 + length)))
            << "check of chunk " << chunks.size();
        const auto start = file.begin() + std::ptrdiff_t(at);
        chunks.push_back({std::string(start + 4, start + 8), Bytes(start + 8, start + 8 + std::ptrdiff_t(length))});
        at += 12 + length;
    }
    return chunks;
}

Bytes Inflated(const Bytes& stream, std::size_t size)
{
    Bytes out(size + 1); // one more: a stream that holds more than expected shows in the size
    uLongf length = uLongf(out.size());
    EXPECT_EQ(uncompress(out.data(), &length, stream.data(), uLong(stream.size())), Z_OK);
    out.resize(length);
    return out;
}

TEST(PngWriter, WritesPaletteInOrderOfFirstUseAndDeflatedRows)
{
    RgbImage image(2, 2);
    image.Set(0, 0, {1, 2, 3});
    image.Set(1, 0, {4, 5, 6});
    image.Set(0, 1, {4, 5, 6});
    image.Set(1, 1, {1, 2, 3});
    const Bytes file = EncodePng8(image);

    const Bytes head{
        0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n',             // signature
        0, 0, 0, 13, 'I', 'H', 'D', 'R', 0, 0, 0, 2, 0, 0, 0, 2, // 2 by 2
        8, 3, 0, 0, 0, 0x45, 0x68, 0xFD, 0x16,                   // 8-bit palette; CRC
        0, 0, 0, 6, 'P', 'L', 'T', 'E', 1, 2, 3, 4, 5, 6,        // two colours, first seen first
        0x95, 0x53, 0x6F, 0x48};
    const Bytes tail{0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};
    ASSERT_GT(file.size(), head.size() + tail.size());
    EXPECT_EQ(Bytes(file.begin(), file.begin() + std::ptrdiff_t(head.size())), head);
    EXPECT_EQ(Bytes(file.end() - std::ptrdiff_t(tail.size()), file.end()), tail);

    const std::vector<Chunk> chunks = ChunksOf(file);
    ASSERT_EQ(chunks.size(), 4u);
    EXPECT_EQ(chunks[2].type, "IDAT");
    EXPECT_EQ(Inflated(chunks[2].data, 6), (Bytes{0, 0, 1, 0, 1, 0})) << "rows: filter byte, indices";
}

// Every colour a palette can hold.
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
    const Bytes bytes = EncodePng8(image);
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

struct TransparencyCase {
    std::string name;
    std::optional<Rgb> transparent;
    std::size_t alphas; // entries in the palette's transparency chunk; 0: no such chunk
};

// Failures name the row, not its bytes.
void PrintTo(const TransparencyCase& row, std::ostream* out)
{
    *out << row.name;
}

class PngTransparencyTest : public testing::TestWithParam<TransparencyCase> {};

// Three colours, first seen in the order red, blue, green.
TEST_P(PngTransparencyTest, OnlyTheTransparentColourHasAlphaZero)
{
    constexpr Rgb kRed{255, 0, 0}, kBlue{0, 0, 255}, kGreen{0, 255, 0};
    RgbImage image(3, 2);
    for (int x = 0; x < 3; ++x) {
        image.Set(x, 0, std::array{kRed, kBlue, kGreen}[std::size_t(x)]);
        image.Set(x, 1, std::array{kGreen, kBlue, kRed}[std::size_t(x)]);
    }
    const Bytes bytes = EncodePng8(image, GetParam().transparent);

    std::size_t alphas = 0;
    for (const Chunk& chunk : ChunksOf(bytes))
        if (chunk.type == "tRNS")
            alphas = chunk.data.size();
    EXPECT_EQ(alphas, GetParam().alphas);
    const QImage decoded = QImage::fromData(bytes.data(), int(bytes.size()), "PNG");
    ASSERT_FALSE(decoded.isNull());
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            const Rgb c = image.At(x, y);
            const int alpha = c == GetParam().transparent ? 0 : 255;
            EXPECT_EQ(decoded.pixel(x, y), qRgba(c.red, c.green, c.blue, alpha)) << "at " << x << "," << y;
        }
}

INSTANTIATE_TEST_SUITE_P(
    Table, PngTransparencyTest,
    testing::Values(TransparencyCase{"NoneGiven", std::nullopt, 0}, TransparencyCase{"FirstSeen", Rgb{255, 0, 0}, 1},
                    TransparencyCase{"SecondSeen", Rgb{0, 0, 255}, 2}, TransparencyCase{"LastSeen", Rgb{0, 255, 0}, 3},
                    TransparencyCase{"NotInThePicture", Rgb{1, 2, 3}, 0}),
    [](const testing::TestParamInfo<TransparencyCase>& row) { return row.param.name; });

// Pixel art of 256 colours enlarged eight times, as the large icons are: every row comes eight times over,
// and each colour runs eight pixels.
TEST(PngWriter, DeflatesRowsThatRepeatToATenthOfTheirBytes)
{
    RgbImage image(256, 256);
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
            image.Set(x, y, {std::uint8_t(x / 8 % 16 * 16), std::uint8_t(y / 8 % 16 * 16), 0});
    const std::size_t rowBytes = 256 * (1 + 256);
    EXPECT_LT(EncodePng8(image).size(), rowBytes / 10);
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
