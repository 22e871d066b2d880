// Hand-built BMP files through the reader: the failure for each malformed header, the pixels of each variant.
#include "BmpBuilder.h"
#include "PictureTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>

namespace {

using namespace fixture;

using testing::HasSubstr;


// A valid 2 x 2 24-bit picture, rows padded to 8 bytes.
Bytes TwoByTwo()
{
    // The headers take 54 bytes (14 for the file header, 40 for the info header) and the two rows
    // 16, so the file is 70 bytes long. The failure table cuts it at 13, 30 and 67 to end inside
    // the file header, the info header and the second stored row.
    return BmpBuilder{.width = 2, .height = 2, .pixels = Bytes(16, 0x80)}.Build();
}

// Declares 256 palette entries of 4 bytes, so the table should run from byte 54 to byte 1078.
// Keeping 54 + 40 = 94 bytes leaves ten whole entries, so the file ends inside the table and not
// inside the headers.
Bytes PaletteOf256CutAfter10()
{
    return Cut(BmpBuilder{.bitCount = 8, .colorsUsed = 256, .palette = std::vector<TColor>(256), .pixels = {0, 0, 0, 0}}
                   .Build(),
               54 + 40);
}

// One malformed file and the failure it must give. The message is compared whole and the detail as
// a substring, so the detail may say more, but two defects that share a message are still told
// apart.
struct FailureCase {
    // Becomes the test's name suffix unchanged, so it must be unique in its table and hold only
    // letters, digits and underscores, as GoogleTest demands.
    std::string name;
    Bytes bytes;
    const char* message;
    std::string detail; // the part of the detail that names the defect
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// type. Without it, a failure would print the whole struct, file bytes included, instead of the
// case's name.
void PrintTo(const FailureCase& c, std::ostream* out)
{
    *out << c.name;
}

class DecodeFailureTest : public testing::TestWithParam<FailureCase> {};

TEST_P(DecodeFailureTest, FailsWithTheUsersWordsAndNamesTheDefect)
{
    const FailureCase& c = GetParam();
    // OutcomeOf turns only a BmpError into an outcome. Another exception type passes through it
    // and fails the test as an uncaught exception.
    const Outcome outcome = OutcomeOf([&] { return DecodeBmp(c.bytes); });
    // The streamed text is evaluated only when the assertion fails, that is, when there is a
    // picture, so the optional is never dereferenced while empty.
    ASSERT_FALSE(outcome.picture) << "decoded a " << outcome.picture->Width() << " x " << outcome.picture->Height()
                                  << " picture";
    EXPECT_EQ(outcome.message, c.message);
    EXPECT_THAT(outcome.detail, HasSubstr(c.detail));
}

// Some cases depend on which check comes first. 100000 x 100000 pixels break the pixel limit, so
// that file is refused as invalid although its data is missing too; 8192 x 8192 stays within the
// limit, so the same 16 bytes of data give a read error instead. MasksCut stops at byte 60, 6
// bytes into the 12 bytes of masks that follow the 54 header bytes. PixelDataCut keeps 13 of 16
// data bytes: the first 8-byte row and 5 of the 6 bytes that the second row's pixels need.
INSTANTIATE_TEST_SUITE_P(
    Table, DecodeFailureTest,
    testing::Values(
        FailureCase{"NotBm", BmpBuilder{.signature = {'B', 'A'}, .pixels = Bytes(4)}.Build(),
                    FailureText::InvalidBitmap, "not \"BM\""},
        FailureCase{"OneByte", {'B'}, FailureText::StreamReadError, "within the 14-byte file header"},
        FailureCase{"FileHeaderCut", Cut(TwoByTwo(), 13), FailureText::StreamReadError,
                    "within the 14-byte file header"},
        FailureCase{"InfoHeaderCut", Cut(TwoByTwo(), 30), FailureText::StreamReadError, "within the info header"},
        FailureCase{"UnknownInfoHeaderSize", BmpBuilder{.infoHeaderSize = 41, .pixels = Bytes(4)}.Build(),
                    FailureText::InvalidBitmap, "info header size 41"},
        FailureCase{"PlanesTwo", BmpBuilder{.planes = 2, .pixels = Bytes(4)}.Build(), FailureText::InvalidBitmap,
                    "planes is 2, must be 1"},
        FailureCase{"PaletteCut", PaletteOf256CutAfter10(), FailureText::StreamReadError, "within the colour table"},
        FailureCase{"MasksCut",
                    Cut(BmpBuilder{.bitCount = 16, .compression = 3, .masks = {0xF800, 0x07E0, 0x001F}}.Build(), 60),
                    FailureText::StreamReadError, "within the colour masks"},
        FailureCase{"WidthZero", BmpBuilder{.width = 0, .height = 2}.Build(), FailureText::InvalidBitmap,
                    "width is 0"},
        FailureCase{"WidthNegative", BmpBuilder{.width = -2, .pixels = Bytes(8)}.Build(),
                    FailureText::InvalidBitmap, "width is -2"},
        FailureCase{"HeightZero", BmpBuilder{.height = 0}.Build(), FailureText::InvalidBitmap, "height is 0"},
        FailureCase{"HugeDimensionsWithFewBytes",
                    BmpBuilder{.width = 100000, .height = 100000, .pixels = Bytes(16)}.Build(),
                    FailureText::InvalidBitmap, "100000 x 100000 pixels exceed the limit"},
        FailureCase{"LargeDimensionsWithFewBytes",
                    BmpBuilder{.width = 8192, .height = -8192, .pixels = Bytes(16)}.Build(),
                    FailureText::StreamReadError, "within the pixel data"},
        FailureCase{"PixelDataCut", Cut(TwoByTwo(), 54 + 13), FailureText::StreamReadError, "within the pixel data"},
        FailureCase{"BitCountAbsurd", BmpBuilder{.bitCount = 30000, .pixels = Bytes(4)}.Build(),
                    FailureText::InvalidBitmap, "bit count 30000"},
        FailureCase{"BitCountZero", BmpBuilder{.bitCount = 0}.Build(), FailureText::InvalidBitmap, "bit count 0"},
        FailureCase{"Rle8AtFourBits", BmpBuilder{.bitCount = 4, .compression = 1}.Build(),
                    FailureText::InvalidBitmap, "bit count 4 is not 8 (RLE8)"},
        FailureCase{"EmbeddedJpeg", BmpBuilder{.bitCount = 0, .compression = 4}.Build(), FailureText::InvalidBitmap,
                    "JPEG"},
        FailureCase{"UnknownCompression", BmpBuilder{.compression = 9}.Build(), FailureText::InvalidBitmap,
                    "compression 9"},
        FailureCase{"PixelOffsetInsideHeaders", BmpBuilder{.pixelOffset = 20, .pixels = Bytes(4)}.Build(),
                    FailureText::InvalidBitmap, "inside the headers"},
        FailureCase{"PixelOffsetPastTheEnd", BmpBuilder{.pixelOffset = 5000, .pixels = Bytes(4)}.Build(),
                    FailureText::StreamReadError, "past the end"}),
    [](const testing::TestParamInfo<FailureCase>& row) { return row.param.name; });

// One well-formed file and the picture it must give. There is no field for the height: the width
// and the length of the expected list fix it together, so a 4-pixel-wide case with 8 expected
// pixels is 2 rows high.
struct PictureCase {
    std::string name;
    Bytes bytes;
    int width;
    std::vector<Pixel> expected; // top row first
};

void PrintTo(const PictureCase& c, std::ostream* out)
{
    *out << c.name;
}

class DecodePictureTest : public testing::TestWithParam<PictureCase> {};

TEST_P(DecodePictureTest, GivesTheStoredPixelsTopRowFirst)
{
    const PictureCase& c = GetParam();
    const Outcome outcome = OutcomeOf([&] { return DecodeBmp(c.bytes); });
    // This has to stop the test, because the lines below dereference the picture. On failure it
    // prints the reader's own message and detail.
    ASSERT_TRUE(outcome.picture) << outcome.message << ": " << outcome.detail;
    EXPECT_EQ(outcome.picture->Width(), c.width);
    // Comparing whole lists also catches a wrong number of rows, and a failure shows the decoded
    // pixels beside the expected ones.
    EXPECT_EQ(AllPixels(*outcome.picture), c.expected);
}

// Palette entry 0 is white in the RLE cases, so that pixels the data never sets (black) stand out.
const std::vector<TColor> kRlePalette = {RGB(255, 255, 255), RGB(255, 0, 0), RGB(0, 255, 0), clBlue};

// Channels are scaled to 0..255 and rounded: in the 565 case the bytes 0x23, 0x18 form 0x1823,
// with red 3, green 1 and blue 3, giving 3 * 255 / 31 = 25, 1 * 255 / 63 = 4 and 25. RLE data
// starts at the bottom row: {0, 2, 1, 1} moves one right and one up, so in a picture of two rows
// the next run lands in the top row, second column. In the padded RLE8 literal the sixth byte is
// filler; if it were not skipped, it would pair with the following 1 to read as the end code, and
// the fourth pixel would stay black.
INSTANTIATE_TEST_SUITE_P(
    Table, DecodePictureTest,
    testing::Values(
        PictureCase{"OneBitLeftmostInHighBit",
                    BmpBuilder{.width = 3, .bitCount = 1, .palette = {RGB(255, 0, 0), RGB(0, 255, 0)},
                               .pixels = {0b0100'0000, 0, 0, 0}}
                        .Build(),
                    3, {R, G, R}},
        PictureCase{"TwoBits",
                    BmpBuilder{.width = 3, .bitCount = 2, .palette = {clBlack, RGB(255, 0, 0), RGB(0, 255, 0), clBlue},
                               .pixels = {0b11'10'01'00, 0, 0, 0}}
                        .Build(),
                    3, {B, G, R}},
        PictureCase{"FourBits",
                    BmpBuilder{.width = 3, .bitCount = 4, .palette = {clBlack, RGB(255, 0, 0), RGB(0, 255, 0)},
                               .pixels = {0x21, 0x00, 0, 0}}
                        .Build(),
                    3, {G, R, K}},
        PictureCase{"IndexBeyondTableIsBlack",
                    BmpBuilder{.width = 2, .bitCount = 8, .palette = {RGB(255, 0, 0), RGB(0, 255, 0)},
                               .pixels = {1, 200, 0, 0}}
                        .Build(),
                    2, {G, K}},
        PictureCase{"BottomUpRows", BmpBuilder{.height = 2, .pixels = {255, 0, 0, 0, 0, 0, 255, 0}}.Build(), 1, {R, B}},
        PictureCase{"TopDownRows", BmpBuilder{.height = -2, .pixels = {255, 0, 0, 0, 0, 0, 255, 0}}.Build(), 1, {B, R}},
        PictureCase{"LastRowWithoutPadding", BmpBuilder{.height = 2, .pixels = {255, 0, 0, 0, 0, 0, 255}}.Build(), 1,
                    {R, B}},
        PictureCase{"Default555FullScaleIsWhite",
                    BmpBuilder{.width = 2, .bitCount = 16, .pixels = {0xFF, 0x7F, 0x01, 0x00}}.Build(), 2,
                    {W, PixelOf(RGB(0, 0, 8))}},
        PictureCase{"Masks565ScaleEachChannel",
                    BmpBuilder{.width = 2, .bitCount = 16, .compression = 3, .masks = {0xF800, 0x07E0, 0x001F},
                               .pixels = {0xE0, 0x07, 0x23, 0x18}}
                        .Build(),
                    2, {G, PixelOf(RGB(25, 4, 25))}},
        PictureCase{"ZeroMaskGivesZero",
                    BmpBuilder{.bitCount = 16, .compression = 3, .masks = {0xF800, 0x07E0, 0},
                               .pixels = {0xFF, 0xFF, 0, 0}}
                        .Build(),
                    1, {PixelOf(RGB(255, 255, 0))}},
        PictureCase{"AlphaIsIgnored", BmpBuilder{.bitCount = 32, .pixels = {0x30, 0x20, 0x10, 0x80}}.Build(), 1,
                    {PixelOf(RGB(0x10, 0x20, 0x30))}},
        PictureCase{"AlphaBitfieldsSkipTheAlphaMask",
                    BmpBuilder{.bitCount = 32, .compression = 6, .masks = {0xFF, 0xFF00, 0xFF0000, 0xFF000000},
                               .pixels = {0x10, 0x20, 0x30, 0x00}}
                        .Build(),
                    1, {PixelOf(RGB(0x10, 0x20, 0x30))}},
        PictureCase{"Rle8RunsAndEndOfLine",
                    BmpBuilder{.width = 4, .height = 2, .bitCount = 8, .compression = 1, .palette = kRlePalette,
                               .pixels = {2, 1, 2, 2, 0, 0, 4, 3, 0, 1}}
                        .Build(),
                    4, {B, B, B, B, R, R, G, G}},
        PictureCase{"Rle8DeltaLeavesPixelsBlack",
                    BmpBuilder{.width = 4, .height = 2, .bitCount = 8, .compression = 1, .palette = kRlePalette,
                               .pixels = {0, 2, 1, 1, 1, 1, 0, 1}}
                        .Build(),
                    4, {K, R, K, K, K, K, K, K}},
        PictureCase{"Rle8DeltaMovesRightAndUpByItsOwnSteps",
                    BmpBuilder{.width = 4, .height = 3, .bitCount = 8, .compression = 1, .palette = kRlePalette,
                               .pixels = {0, 2, 2, 1, 1, 1, 0, 1}}
                        .Build(),
                    4, {K, K, K, K, K, K, R, K, K, K, K, K}},
        PictureCase{"Rle8RunPastTheRowEndIsDropped",
                    BmpBuilder{.width = 4, .height = 2, .bitCount = 8, .compression = 1, .palette = kRlePalette,
                               .pixels = {6, 1, 0, 1}}
                        .Build(),
                    4, {K, K, K, K, R, R, R, R}},
        PictureCase{"Rle8LiteralIsPaddedToAWord",
                    BmpBuilder{.width = 4, .bitCount = 8, .compression = 1, .palette = kRlePalette,
                               .pixels = {0, 3, 1, 2, 3, 0, 1, 0, 0, 1}}
                        .Build(),
                    4, {R, G, B, W}},
        PictureCase{"Rle8EndingWithoutEndCode",
                    BmpBuilder{.width = 4, .height = 2, .bitCount = 8, .compression = 1, .palette = kRlePalette,
                               .pixels = {2, 1}}
                        .Build(),
                    4, {K, K, K, K, R, R, K, K}},
        PictureCase{"Rle4RunAlternatesNibbles",
                    BmpBuilder{.width = 4, .bitCount = 4, .compression = 2, .palette = kRlePalette,
                               .pixels = {3, 0x12, 0, 1}}
                        .Build(),
                    4, {R, G, R, K}},
        PictureCase{"Rle4LiteralOfOddCount",
                    BmpBuilder{.width = 4, .bitCount = 4, .compression = 2, .palette = kRlePalette,
                               .pixels = {0, 3, 0x12, 0x30, 1, 0x00, 0, 1}}
                        .Build(),
                    4, {R, G, B, W}}),
    [](const testing::TestParamInfo<PictureCase>& row) { return row.param.name; });

// Zero bytes count as an empty picture and not as a file cut short, whereas a single byte already
// fails with StreamReadError in the table above.
TEST(DecodeBmp, NoBytesGiveAnEmptyPicture)
{
    const PixelBuffer pixels = DecodeBmp({});
    EXPECT_TRUE(pixels.IsEmpty());
    EXPECT_EQ(pixels.Width(), 0);
    EXPECT_EQ(pixels.Height(), 0);
}

TEST(ReadBmpFile, NamesThatCannotBeOpenedFailWithTheNameAsGiven)
{
    // The names below are relative, so the scratch folder has to be set up before the first of
    // them is used.
    const ScratchFolder folder("unopenable");
    // A name that exists but belongs to a directory must fail with the same message as a missing
    // file.
    std::filesystem::create_directory("folder.bmp");
    // "./missing.bmp" is there beside "missing.bmp" to show that the name is not tidied up on its
    // way into the message.
    for (const std::string name : {"missing.bmp", "./missing.bmp", "folder.bmp"}) {
        const Outcome outcome = OutcomeOf([&] { return ReadBmpFile(name); });
        EXPECT_FALSE(outcome.picture) << name;
        EXPECT_EQ(outcome.message, "Cannot open file " + name);
    }
}

TEST(ReadBmpFile, ReadsTheNamedFileFromTheCurrentFolder)
{
    const ScratchFolder folder("named");
    // Each row holds 6 bytes of pixels and 2 of padding, with blue first in every pixel. The
    // negative height means top-down order, which makes no difference with a single row.
    const Bytes bytes = BmpBuilder{.width = 2, .height = -1, .pixels = {255, 0, 0, 0, 0, 255, 0, 0}}.Build();
    WriteFile("two.bmp", bytes);
    WriteFile("empty.bmp", {});
    EXPECT_EQ(AllPixels(ReadBmpFile("two.bmp")), (std::vector<Pixel>{B, R}));
    // A file of zero length must give what DecodeBmp gives for no bytes, not a failure to open or
    // read.
    EXPECT_TRUE(ReadBmpFile("empty.bmp").IsEmpty());
}

// The file path reads an uncompressed picture's rows a chunk at a time; a picture of more than a
// megabyte, its last row without padding, must come out as from the bytes in memory, either row order.
TEST(ReadBmpFile, ReadsALargePictureAsTheSameBytesDecodeInMemory)
{
    const ScratchFolder folder("chunks");
    // A row is 601 * 3 = 1803 bytes and one byte of padding, 1804 in all, and 700 rows come to
    // 1,262,800 bytes. The width * 3 + 1 below is the padded row length only for widths that leave
    // remainder 1 when divided by 4, so another width needs another formula.
    constexpr int width = 601, rows = 700;
    // The - 1 drops the padding byte of the last stored row.
    Bytes pixels(std::size_t(width * 3 + 1) * rows - 1);
    // The values repeat every 251 bytes, a prime that divides neither the row length nor any power
    // of two. A row or chunk put in the wrong place therefore shows: the next row starts 1804
    // bytes on, where the value is 78 higher (modulo 251).
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = std::uint8_t(i * 7 % 251);
    // The same stored bytes serve both orders: with a positive height the first stored row is the
    // bottom one, with a negative height the top one. The second round overwrites the file of the
    // first.
    for (const int height : {rows, -rows}) {
        const Bytes bytes = BmpBuilder{.width = width, .height = height, .pixels = pixels}.Build();
        WriteFile("large.bmp", bytes);
        // This proves only that the two ways of reading agree; which pixels are right is settled
        // by the small cases of DecodePictureTest. EXPECT_TRUE keeps a failure down to the height
        // instead of printing two large pictures.
        EXPECT_TRUE(ReadBmpFile("large.bmp") == DecodeBmp(bytes)) << "height " << height;
    }
}

// Bytes this process has read from files so far, or nothing where the system does not count them.
std::optional<std::uint64_t> BytesReadSoFar()
{
    // The file holds lines of a name and a number, such as "rchar: 1234". The rchar count covers
    // what read calls return, even when the data comes from the page cache, but not pages reached
    // through a memory mapping, so it measures the reader only while that uses read calls.
    std::ifstream io("/proc/self/io");
    std::string key;
    std::uint64_t value = 0;
    while (io >> key >> value)
        if (key == "rchar:")
            return value;
    // Reached when the file cannot be opened or has no rchar line.
    return std::nullopt;
}

// A file of real headers followed by nothing but zeros, and the message it must be refused with.
struct LargeFileCase {
    std::string name;
    Bytes headers;
    std::uint64_t fileSize; // the rest of the file is a hole: it reads as zeros and takes no disk
    const char* message;
};

void PrintTo(const LargeFileCase& c, std::ostream* out)
{
    *out << c.name;
}

class LargeFileTest : public testing::TestWithParam<LargeFileCase> {};

// A file the headers refuse, or whose pixel data the file cannot hold, costs a few kilobytes of reading,
// not the hundreds of megabytes it claims.
TEST_P(LargeFileTest, IsRefusedBeforeItsPixelDataIsRead)
{
    const LargeFileCase& c = GetParam();
    // Checked before any file is made, and it is also what allows the two dereferences of
    // BytesReadSoFar below.
    if (!BytesReadSoFar())
        GTEST_SKIP() << "this system does not count the bytes a process reads (/proc/self/io)";
    const ScratchFolder folder("large-file");
    WriteFile("large.bmp", c.headers);
    // Has to follow the write: growing the file keeps the headers and adds zeros behind them. A
    // size smaller than the headers would cut them instead.
    std::filesystem::resize_file("large.bmp", c.fileSize);

    const std::uint64_t before = *BytesReadSoFar();
    const Outcome outcome = OutcomeOf([] { return ReadBmpFile("large.bmp"); });
    // The difference covers the whole process, including reads of the counter file itself, so
    // nothing else that reads should come between the two measurements.
    const std::uint64_t read = *BytesReadSoFar() - before;
    ASSERT_FALSE(outcome.picture);
    EXPECT_EQ(outcome.message, c.message) << outcome.detail;
    // The bound is 65,536 bytes. The RLE8 file of 64 MiB is 1024 times that, so reading its data
    // would exceed the bound by far, while headers and the counter file fit easily.
    EXPECT_LE(read, std::uint64_t{64} << 10);
}

// Stored rows of a 24-bit picture this wide: whole 32-bit words.
std::uint64_t Bgr24Stride(std::uint64_t width)
{
    // Integer division rounds up to a multiple of 4: a width of 8321 gives 24963 bytes, stored as
    // 24964, while 8192 gives 24576, which is already a multiple.
    return (width * 3 + 3) / 4 * 4;
}

// 8321 x 8065 is 67,108,865 pixels, one more than 8192 x 8192. That file has its full length, so
// only the pixel limit can refuse it. The picture of exactly 8192 x 8192 lacks its last 1000 bytes
// and must give a read error, which shows that the limit itself is still allowed. The RLE8 file's
// length is free, since compressed data has no length that follows from the dimensions.
INSTANTIATE_TEST_SUITE_P(
    Table, LargeFileTest,
    testing::Values(
        LargeFileCase{"Bgr24OnePixelOverThePixelLimit", BmpBuilder{.width = 8321, .height = 8065}.Build(),
                      54 + Bgr24Stride(8321) * 8065, FailureText::InvalidBitmap},
        LargeFileCase{"Rle8OverThePixelLimit",
                      BmpBuilder{.width = 8193, .height = 8192, .bitCount = 8, .compression = 1}.Build(),
                      std::uint64_t{64} << 20, FailureText::InvalidBitmap},
        LargeFileCase{"Bgr24AtThePixelLimitCutShort", BmpBuilder{.width = 8192, .height = 8192}.Build(),
                      54 + Bgr24Stride(8192) * 8192 - 1000, FailureText::StreamReadError},
        LargeFileCase{"FileOverTheFileLimit", BmpBuilder{}.Build(), BmpLimits::MaxFileBytes + 1,
                      FailureText::InvalidBitmap}),
    [](const testing::TestParamInfo<LargeFileCase>& row) { return row.param.name; });

} // namespace
