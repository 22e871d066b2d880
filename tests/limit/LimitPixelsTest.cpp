// The ceiling's pixel work: scenery with clBtnFace beyond the backdrop, compose copies that leave it,
// and the sprite drawn keyed and opaque.
#include "KeyedSprite.h"
#include "PixelFixtures.h"
#include "Scenery.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace fixture;

PixelView ViewOf(PixelBuffer& grid)
{
    return {grid.Data(), grid.Width(), grid.Height(), std::size_t(grid.Width())};
}

TEST(Scenery, ButtonFaceBeyondTheBackdrop)
{
    PixelBuffer scenery(3, 3, K);
    PaintScenery(ViewOf(scenery), Grid(2, {R, G, B, W}));
    EXPECT_EQ(AllPixels(scenery), (std::vector<Pixel>{R, G, F, B, W, F, F, F, F}));
}

TEST(Scenery, BackdropLargerThanTheSceneryIsCut)
{
    PixelBuffer scenery(1, 1, K);
    PaintScenery(ViewOf(scenery), Grid(2, {R, G, B, W}));
    EXPECT_EQ(AllPixels(scenery), (std::vector<Pixel>{R}));
}

struct CopyCase {
    std::string name;
    TRect rect;                  // of the 2x2 scenery R G / B W, into a target of rect's size
    std::vector<Pixel> expected; // the target, row by row
};

class SceneryCopyTest : public testing::TestWithParam<CopyCase> {};

TEST_P(SceneryCopyTest, CopiesWithButtonFaceOutside)
{
    PixelBuffer scenery = Grid(2, {R, G, B, W});
    const TRect& rect = GetParam().rect;
    PixelBuffer target(int(rect.Width()), int(rect.Height()), K);
    CopyFromScenery(ViewOf(scenery), rect, ViewOf(target));
    EXPECT_EQ(AllPixels(target), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SceneryCopyTest,
    testing::Values(CopyCase{"Inside", Rect(0, 0, 2, 2), {R, G, B, W}},
                    CopyCase{"OffsetOnePixel", Rect(1, 1, 2, 2), {W}},
                    CopyCase{"BeyondRightAndBottom", Rect(1, 1, 3, 3), {W, F, F, F}},
                    CopyCase{"BeyondLeftAndTop", Rect(-1, -1, 1, 1), {F, F, F, R}},
                    CopyCase{"WiderThanTheScenery", Rect(-1, 0, 3, 1), {F, R, G, F}},
                    CopyCase{"WhollyOutside", Rect(5, 0, 7, 1), {F, F}}),
    [](const testing::TestParamInfo<CopyCase>& row) { return row.param.name; });

TEST(KeyedSprite, KeyedDrawLeavesTheTargetUnderKeyColour)
{
    // The key matches on colour alone, whatever the high byte holds.
    const KeyedSprite sprite(Grid(2, {R, B, B & 0x00FFFFFFu, G}), clBlue);
    PixelBuffer target(3, 2, W);
    sprite.DrawKeyed(ViewOf(target));
    EXPECT_EQ(AllPixels(target), (std::vector<Pixel>{R, W, W, W, G, W}));
}

TEST(KeyedSprite, OpaqueDrawCopiesEveryPixel)
{
    const KeyedSprite sprite(Grid(2, {R, B, B, G}), clBlue);
    PixelBuffer target(3, 2, W);
    sprite.DrawOpaque(ViewOf(target));
    EXPECT_EQ(AllPixels(target), (std::vector<Pixel>{R, B, W, B, G, W}));
}

} // namespace
