// TBitmap through LoadFromFile: what a new picture is, what a load keeps, what a failed load leaves.
#include "Bitmap.h"
#include "BmpBuilder.h"
#include "Canvas.h"
#include "PictureTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace {

using namespace fixture;

// Writes small BMP files into a scratch folder, loads them into a TBitmap and checks size, pixels,
// transparency and memory held. The pictures are built byte by byte here, so the expected pixels
// do not depend on the loader. Several tests load twice into the same object, because what matters
// is which state a second load replaces and which it keeps. Keying is judged by drawing on a white
// grid, where a pixel left out stays white.
constexpr Pixel NearBlue = PixelOf(RGB(0, 0, 254));

// A 3 x 1 top-down 24-bit file with these pixels.
Bytes ThreeWide(Pixel a, Pixel b, Pixel c)
{
    Bytes row(12, 0); // three pixels and the padding to four bytes
    std::size_t at = 0;
    for (const Pixel p : {a, b, c}) {
        // The file stores blue, green, red, and a Pixel has blue in its low byte, so the bytes go
        // out from the lowest up. Nine are written; the last three of the row stay 0 as padding.
        row[at++] = std::uint8_t(p);
        row[at++] = std::uint8_t(p >> 8);
        row[at++] = std::uint8_t(p >> 16);
    }
    return BmpBuilder{.width = 3, .height = -1, .pixels = row}.Build();
}

// What drawing the picture at the origin leaves on a white 3 x 1 target.
std::vector<Pixel> DrawnOnWhite(const TBitmap& picture)
{
    PixelBuffer grid(3, 1, W);
    TCanvas(grid).Draw(0, 0, &picture);
    return AllPixels(grid);
}

TEST(Bitmap, NewPictureIsEmptyOpaqueAndHasNoKeyColour)
{
    const TBitmap picture;
    EXPECT_EQ(picture.Width(), 0);
    EXPECT_EQ(picture.Height(), 0);
    EXPECT_TRUE(picture.Empty());
    EXPECT_FALSE(picture.Transparent());
    EXPECT_FALSE(picture.TransparentColor().has_value());
}

TEST(Bitmap, LoadTakesTheFilesPicturesAndKeepsTransparency)
{
    const ScratchFolder folder("load");
    WriteFile("sprite.bmp", ThreeWide(R, G, B));
    TBitmap picture;
    // Both settings are made before the load, so the checks below show that loading leaves them
    // alone.
    picture.SetTransparentColor(clBlue);
    picture.SetTransparent(true);
    picture.LoadFromFile("sprite.bmp");
    EXPECT_EQ(picture.Width(), 3);
    EXPECT_EQ(picture.Height(), 1);
    EXPECT_EQ(AllPixels(picture.Pixels()), (std::vector<Pixel>{R, G, B}));
    EXPECT_TRUE(picture.Transparent());
    EXPECT_EQ(picture.TransparentColor(), clBlue);
}

TEST(Bitmap, FailedLoadKeepsThePreviousSizeAndPixels)
{
    const ScratchFolder folder("failed");
    WriteFile("good.bmp", ThreeWide(R, G, B));
    WriteFile("not-bm.bmp", {'P', 'K', 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15});
    // All green, so a load that stored pixels before it noticed the missing end would show against
    // the red, green and blue of the good picture.
    WriteFile("cut.bmp", Cut(ThreeWide(G, G, G), 60));
    TBitmap picture;
    picture.LoadFromFile("good.bmp");
    // The same picture goes through all three failures, so each later one also starts from a
    // picture that has already survived a failed load.
    for (const std::string name : {"missing.bmp", "not-bm.bmp", "cut.bmp"}) {
        EXPECT_THROW(picture.LoadFromFile(name), Exception) << name;
        EXPECT_EQ(picture.Width(), 3) << name;
        EXPECT_EQ(picture.Height(), 1) << name;
        EXPECT_EQ(AllPixels(picture.Pixels()), (std::vector<Pixel>{R, G, B})) << name;
    }
}

TEST(Bitmap, ZeroLengthFileEmptiesThePictureWithoutFailing)
{
    const ScratchFolder folder("zero");
    WriteFile("good.bmp", ThreeWide(R, G, B));
    WriteFile("empty.bmp", {});
    TBitmap picture;
    picture.LoadFromFile("good.bmp");
    EXPECT_NO_THROW(picture.LoadFromFile("empty.bmp"));
    EXPECT_TRUE(picture.Empty());
    EXPECT_EQ(picture.Width(), 0);
    EXPECT_EQ(picture.Height(), 0);
}

TEST(Bitmap, ReloadedPictureKeysOutExactlyItsOwnBluePixels)
{
    const ScratchFolder folder("reload");
    WriteFile("first.bmp", ThreeWide(B, R, G));
    WriteFile("second.bmp", ThreeWide(R, B, NearBlue));
    TBitmap sprite;
    sprite.LoadFromFile("first.bmp");
    sprite.SetTransparentColor(clBlue);
    sprite.SetTransparent(true);
    // Drawing here, before the second load, gives the picture the chance to use a mask made from
    // the first file, whose blue pixel is at column 0.
    ASSERT_EQ(DrawnOnWhite(sprite), (std::vector<Pixel>{W, R, G}));

    // A mask left over from the first file would give white, blue, NearBlue. The right one drops
    // column 1 instead, and NearBlue, one step from the key colour, is still drawn.
    sprite.LoadFromFile("second.bmp");
    EXPECT_EQ(DrawnOnWhite(sprite), (std::vector<Pixel>{R, W, NearBlue}));
}

// A width x height 24-bit picture, all red but for a blue first pixel.
Bytes Picture(int width, int height)
{
    // Rows are padded to a multiple of four bytes: a width of 2 takes 6 bytes and becomes 8, a
    // width of 64 takes 192 and stays so.
    const std::size_t stride = (std::size_t(width) * 3 + 3) / 4 * 4;
    Bytes pixels(stride * std::size_t(height), 0);
    for (std::size_t row = 0; row < std::size_t(height); ++row)
        for (std::size_t x = 0; x < std::size_t(width); ++x)
            pixels[row * stride + x * 3 + 2] = 255;
    // Turns the first pixel from red to blue by setting its blue byte and clearing its red one.
    // This needs a width and height of at least 1.
    pixels[0] = 255;
    pixels[2] = 0;
    return BmpBuilder{.width = width, .height = height, .pixels = pixels}.Build();
}

struct ShrinkCase {
    std::string name;
    bool keyed;                           // transparent with key colour blue before the change
    std::function<void(TBitmap&)> change; // after loading the 64 x 64 picture
    std::size_t heldBytes;                // what the picture holds afterwards
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ShrinkCase; without it a failure would print the case as raw bytes.
void PrintTo(const ShrinkCase& c, std::ostream* out)
{
    *out << c.name;
}

class BitmapShrinkTest : public testing::TestWithParam<ShrinkCase> {};

// The pixels take 4 bytes a pixel and a keyed picture's mask 4 more; nothing of a larger picture stays.
TEST_P(BitmapShrinkTest, GivesTheLargerPicturesMemoryBack)
{
    const ShrinkCase& c = GetParam();
    const ScratchFolder folder("shrink");
    WriteFile("large.bmp", Picture(64, 64));
    WriteFile("small.bmp", Picture(2, 3));
    WriteFile("empty.bmp", {});
    TBitmap picture;
    // The key colour is set in the opaque cases too, so they show that a key colour alone costs no
    // mask.
    picture.SetTransparentColor(clBlue);
    picture.SetTransparent(c.keyed);
    picture.LoadFromFile("large.bmp");
    // For 64 x 64 this is 32768 bytes keyed and 16384 opaque. The mask is counted straight after
    // the load, before anything is drawn.
    ASSERT_EQ(picture.HeldBytes(), 64u * 64u * (c.keyed ? 8u : 4u));
    c.change(picture);
    EXPECT_EQ(picture.HeldBytes(), c.heldBytes);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BitmapShrinkTest,
    testing::Values(
        ShrinkCase{"KeyedReloadedSmaller", true, [](TBitmap& p) { p.LoadFromFile("small.bmp"); }, 2 * 3 * 8},
        ShrinkCase{"OpaqueReloadedSmaller", false, [](TBitmap& p) { p.LoadFromFile("small.bmp"); }, 2 * 3 * 4},
        ShrinkCase{"KeyedEmptied", true, [](TBitmap& p) { p.LoadFromFile("empty.bmp"); }, 0},
        ShrinkCase{"TransparencySwitchedOff", true, [](TBitmap& p) { p.SetTransparent(false); }, 64 * 64 * 4}),
    [](const testing::TestParamInfo<ShrinkCase>& row) { return row.param.name; });

} // namespace
