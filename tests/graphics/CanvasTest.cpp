// Pixel tables for the drawing surfaces: plain and scaled copies, keyed and opaque draws, clipping.
#include "Bitmap.h"
#include "Canvas.h"
#include "CanvasEngine.h"

#include "BmpBuilder.h"
#include "PixelFixtures.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace fixture;

// A surface that records what each operation reports as changed.
class RecordingCanvas final : public CanvasEngine {
public:
    explicit RecordingCanvas(PixelBuffer& grid) : CanvasEngine(grid) {}
    TCanvas face{*this};
    std::vector<TRect> changed;

protected:
    void Changed(const TRect& area) override { changed.push_back(area); }
};

struct CopyCase {
    std::string name;
    TRect dest;
    TRect source;
    std::vector<Pixel> expected; // 3x2 target after the copy
};

class CopyRectTest : public testing::TestWithParam<CopyCase> {};

TEST_P(CopyRectTest, CopiesScalesAndFillsOutsideTheSource)
{
    const CopyCase& c = GetParam();
    PixelBuffer sourceGrid = Grid(2, {R, G, B, W});
    TCanvas source(sourceGrid);
    PixelBuffer targetGrid(3, 2, K);
    TCanvas target(targetGrid);
    target.CopyRect(c.dest, &source, c.source);
    EXPECT_EQ(AllPixels(targetGrid), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CopyRectTest,
    testing::Values(CopyCase{"Plain", Rect(0, 0, 2, 2), Rect(0, 0, 2, 2), {R, G, K, B, W, K}},
                    CopyCase{"Shifted", Rect(1, 0, 3, 2), Rect(0, 0, 2, 2), {K, R, G, K, B, W}},
                    CopyCase{"SourceBeyondRightEdge", Rect(0, 0, 3, 1), Rect(1, 0, 4, 1), {G, F, F, K, K, K}},
                    CopyCase{"SourceAboveAndLeft", Rect(0, 0, 2, 2), Rect(-1, -1, 1, 1), {F, F, K, F, R, K}},
                    CopyCase{"ScaledUpAcross", Rect(0, 0, 3, 2), Rect(0, 0, 1, 1), {R, R, R, R, R, R}},
                    CopyCase{"ScaledWithOutsideAtSameScale", Rect(0, 0, 2, 1), Rect(1, 0, 3, 2), {G, F, K, K, K, K}},
                    CopyCase{"MirroredHorizontally", Rect(2, 0, 0, 1), Rect(0, 0, 2, 1), {G, R, K, K, K, K}},
                    CopyCase{"DestClippedToTarget", Rect(2, 1, 4, 3), Rect(0, 0, 2, 2), {K, K, K, K, K, R}},
                    CopyCase{"EmptyDestCopiesNothing", Rect(1, 1, 1, 2), Rect(0, 0, 2, 2), {K, K, K, K, K, K}},
                    CopyCase{"HugeCoordinatesDoNotOverflow", Rect(2147483000, 0, 2147483647, 2), Rect(0, 0, 647, 2),
                             {K, K, K, K, K, K}}),
    [](const testing::TestParamInfo<CopyCase>& row) { return row.param.name; });

TEST(CopyRect, MissingSourceYieldsButtonFace)
{
    PixelBuffer targetGrid(2, 1, K);
    TCanvas target(targetGrid);
    target.CopyRect(Rect(0, 0, 2, 1), nullptr, Rect(0, 0, 2, 1));
    EXPECT_EQ(AllPixels(targetGrid), (std::vector<Pixel>{F, F}));
}

TEST(Canvas, ReportsTheClippedAreaItChanged)
{
    PixelBuffer grid(4, 4, K);
    RecordingCanvas canvas(grid);
    canvas.face.Fill(Rect(-5, 2, 2, 9), clBlue);
    canvas.face.Fill(Rect(5, 5, 8, 8), clBlue);
    ASSERT_EQ(canvas.changed.size(), 1u);
    EXPECT_EQ(canvas.changed[0], Rect(0, 2, 2, 4));
}

TEST(Canvas, ClipLimitsEveryOperation)
{
    PixelBuffer grid(3, 1, K);
    RecordingCanvas canvas(grid);
    const TRect clip[] = {Rect(0, 0, 1, 1), Rect(2, 0, 3, 1)};
    canvas.SetClip(clip);
    canvas.face.Fill(Rect(0, 0, 3, 1), clBlue);
    EXPECT_EQ(AllPixels(grid), (std::vector<Pixel>{B, K, B}));
    EXPECT_EQ(canvas.changed.back(), Rect(0, 0, 3, 1));
}

} // namespace

namespace {

// A picture loaded from a small 24-bit file written for the test.
std::unique_ptr<TBitmap> Picture(const std::string& name, int width, const std::vector<Pixel>& pixels)
{
    const ScratchFolder folder(name);
    WriteFile("picture.bmp", BmpBuilder::Rgb24(width, int(pixels.size()) / width, [&](int x, int y) {
                                 return ColorOf(pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)]);
                             }).Build());
    auto picture = std::make_unique<TBitmap>();
    picture->LoadFromFile("picture.bmp");
    return picture;
}

struct DrawCase {
    std::string name;
    int x, y;
    bool transparent;
    std::vector<Pixel> expected; // 3x2 target after drawing the 2x2 picture {R, B, B, G}
};

class DrawTest : public testing::TestWithParam<DrawCase> {};

TEST_P(DrawTest, DrawsUnscaledKeyedOrOpaqueAndClipped)
{
    const DrawCase& c = GetParam();
    auto picture = Picture("draw", 2, {R, B, B, G});
    picture->SetTransparentColor(clBlue);
    picture->SetTransparent(c.transparent);
    PixelBuffer targetGrid(3, 2, K);
    TCanvas target(targetGrid);
    target.Draw(c.x, c.y, picture.get());
    EXPECT_EQ(AllPixels(targetGrid), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DrawTest,
    testing::Values(DrawCase{"Opaque", 0, 0, false, {R, B, K, B, G, K}},
                    DrawCase{"KeyedSkipsPureBlue", 0, 0, true, {R, K, K, K, G, K}},
                    DrawCase{"KeyedShifted", 1, 0, true, {K, R, K, K, K, G}},
                    DrawCase{"ClippedAtTheRight", 2, 1, false, {K, K, K, K, K, R}},
                    DrawCase{"ClippedAboveAndLeft", -1, -1, false, {G, K, K, K, K, K}},
                    DrawCase{"EntirelyOutside", 3, 0, false, {K, K, K, K, K, K}}),
    [](const testing::TestParamInfo<DrawCase>& param) { return param.param.name; });

// A keyed row goes through vectors of several pixels and a tail: at every width up to past two vectors,
// each pixel is the picture's (black ones too, whose colour bits are all 0) except where it is pure blue.
TEST(Draw, KeyedRowsOfEveryWidthSkipOnlyTheKeyColour)
{
    for (int width = 1; width <= 19; ++width) {
        std::vector<Pixel> pixels;
        for (int x = 0; x < width; ++x)
            pixels.push_back(x % 3 == 1 ? B : x % 3 == 2 ? K : R);
        auto picture = Picture("keyed-row", width, pixels);
        picture->SetTransparentColor(clBlue);
        picture->SetTransparent(true);
        PixelBuffer targetGrid(width, 1, G);
        TCanvas target(targetGrid);
        target.Draw(0, 0, picture.get());
        std::vector<Pixel> expected = pixels;
        std::replace(expected.begin(), expected.end(), B, G);
        EXPECT_EQ(AllPixels(targetGrid), expected) << width << " pixels wide";
    }
}

// A keyed block's rows lie a picture's width apart in the picture and a grid's width apart in the target,
// and a draw clipped at the left takes fewer pixels of each: at every width, each of three rows lands on
// its own row, its first pixel cut off.
TEST(Draw, KeyedBlocksOfEveryWidthKeepEachRowInPlace)
{
    constexpr int kRows = 3;
    for (int width = 2; width <= 20; ++width) {
        const auto colour = [](int x, int y) { return (x + y) % 3 == 1 ? B : (x + 2 * y) % 4 == 0 ? K : R; };
        std::vector<Pixel> pixels;
        for (int y = 0; y < kRows; ++y)
            for (int x = 0; x < width; ++x)
                pixels.push_back(colour(x, y));
        auto picture = Picture("keyed-block", width, pixels);
        picture->SetTransparentColor(clBlue);
        picture->SetTransparent(true);
        PixelBuffer targetGrid(width + 1, kRows + 2, G);
        TCanvas target(targetGrid);
        target.Draw(-1, 1, picture.get());
        PixelBuffer expected(width + 1, kRows + 2, G);
        for (int y = 0; y < kRows; ++y)
            for (int x = 1; x < width; ++x)
                if (colour(x, y) != B)
                    expected.Set(x - 1, y + 1, colour(x, y));
        EXPECT_EQ(AllPixels(targetGrid), AllPixels(expected)) << width << " pixels wide";
    }
}

TEST(Draw, MissingOrEmptyPictureDrawsNothing)
{
    PixelBuffer grid(2, 1, K);
    RecordingCanvas canvas(grid);
    TBitmap empty;
    canvas.face.Draw(0, 0, nullptr);
    canvas.face.Draw(0, 0, &empty);
    EXPECT_EQ(AllPixels(grid), (std::vector<Pixel>{K, K}));
    EXPECT_TRUE(canvas.changed.empty());
}

TEST(Draw, KeyFollowsTheCurrentPixelsAndKeyColour)
{
    auto picture = Picture("key", 2, {R, B});
    picture->SetTransparentColor(clBlue);
    picture->SetTransparent(true);
    PixelBuffer grid(2, 1, W);
    TCanvas canvas(grid);
    canvas.Draw(0, 0, picture.get());
    EXPECT_EQ(AllPixels(grid), (std::vector<Pixel>{R, W}));

    picture->SetTransparentColor(RGB(255, 0, 0));
    canvas.Draw(0, 0, picture.get());
    EXPECT_EQ(AllPixels(grid), (std::vector<Pixel>{R, B})) << "red is the key now: the red stays, blue is drawn";

    // Drawing into the picture changes its pixels, and the next keyed draw uses the new ones.
    PixelBuffer redGrid = Grid(1, {R});
    TCanvas red(redGrid);
    picture->Canvas()->CopyRect(Rect(1, 0, 2, 1), &red, Rect(0, 0, 1, 1));
    grid = PixelBuffer(2, 1, W);
    canvas.Draw(0, 0, picture.get());
    EXPECT_EQ(AllPixels(grid), (std::vector<Pixel>{W, W}));
}

// The window's surface follows the client area; after a large window a small one holds only its own pixels.
TEST(PixelBuffer, ResizeKeepsTheOverlapAndGivesMemoryBackWhenItShrinks)
{
    PixelBuffer grid = Grid(3, {R, G, B, W, K, R});
    grid.Resize(640, 480, K);
    grid.Resize(2, 1, K);
    EXPECT_EQ(AllPixels(grid), (std::vector<Pixel>{R, G}));
    EXPECT_EQ(grid.CapacityInBytes(), 2 * sizeof(Pixel));
}

TEST(Draw, DrawingIntoABufferLoadedFromTheSameFileLeavesTheSpriteAlone)
{
    auto sprite = Picture("same", 2, {R, B, B, G});
    auto buffer = Picture("same", 2, {R, B, B, G});
    sprite->SetTransparentColor(clBlue);
    sprite->SetTransparent(true);
    const PixelBuffer before = sprite->Pixels();
    PixelBuffer whiteGrid(2, 2, W);
    TCanvas white(whiteGrid);
    buffer->Canvas()->CopyRect(Rect(0, 0, 2, 2), &white, Rect(0, 0, 2, 2));
    buffer->Canvas()->Draw(0, 0, sprite.get());
    EXPECT_EQ(sprite->Pixels(), before);
    EXPECT_EQ(AllPixels(buffer->Pixels()), (std::vector<Pixel>{R, W, W, G}));
}

} // namespace
