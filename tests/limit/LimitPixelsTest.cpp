// The ceiling's pixel work: scenery with clBtnFace beyond the backdrop, and the one pass that composes a
// frame's box from it with the sprite keyed or opaque, at each of its offsets in the box.
#include "BoxComposer.h"
#include "PixelFixtures.h"
#include "Scenery.h"

#include <gtest/gtest.h>

#include <array>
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

struct ComposeCase {
    std::string name;
    int spriteWidth, spriteHeight;
    int dx, dy; // the sprite's offset in its box
    bool opaque;
    int misalignment; // pixels from a 32-byte boundary to the box's first pixel
    // Columns and rows the box is cut by at its right and bottom, where the view ends.
    int cutRight = 0, cutBottom = 0;
};

class ComposeBoxTest : public testing::TestWithParam<ComposeCase> {};

// Every third pixel of the sprite has the key colour, some with a high byte of their own; the others
// are distinct colours, every other one with a high byte of 0, which must not make them keyed.
PixelBuffer PatternedSprite(int width, int height)
{
    PixelBuffer sprite(width, height, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int i = y * width + x;
            const Pixel high = i % 2 == 0 ? 0x00000000u : 0xFF000000u;
            sprite.Set(x, y, i % 3 == 0 ? (high | clBlue) : (high | RGB(std::uint8_t(i + 1), 200, 0)));
        }
    return sprite;
}

// The scenery is distinct in every pixel, so a pixel taken from a wrong place shows.
PixelBuffer PatternedScenery(int width, int height)
{
    PixelBuffer scenery(width, height, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            scenery.Set(x, y, PixelOf(RGB(std::uint8_t(x), std::uint8_t(y), 99)));
    return scenery;
}

// The box in the bottom-right corner of the scenery, so that a read past it leaves the scenery's memory
// (which the sanitizer build reports); its rows unpadded in memory that starts misaligned and holds a
// guard pixel before the box and a guard row after it.
TEST_P(ComposeBoxTest, SceneryWithTheSpriteKeyedOverIt)
{
    const ComposeCase& c = GetParam();
    const PixelBuffer picture = PatternedSprite(c.spriteWidth, c.spriteHeight);
    const KeyedSprite sprite(picture, clBlue, c.opaque);
    const TRect box = Rect(2, 3, 2 + c.spriteWidth + 1 - c.cutRight, 3 + c.spriteHeight + 1 - c.cutBottom);
    PixelBuffer scenery = PatternedScenery(box.Right, box.Bottom);
    constexpr Pixel kGuard = 0x12345678u;
    struct alignas(32) Memory {
        std::array<Pixel, 1024> pixels;
    } memory;
    memory.pixels.fill(kGuard);
    const int width = int(box.Width()), height = int(box.Height());
    Pixel* first = memory.pixels.data() + c.misalignment;
    ASSERT_LE(std::size_t(c.misalignment + width * (height + 1)), memory.pixels.size());
    const PixelView out{first, width, height, std::size_t(width)};

    ComposeBox(ViewOf(scenery), box, box.Left + c.dx, box.Top + c.dy, sprite, out);

    for (const Pixel* p = memory.pixels.data(); p < first; ++p)
        EXPECT_EQ(*p, kGuard) << "before the box";
    for (int x = 0; x < width; ++x)
        EXPECT_EQ(out.Row(height)[x], kGuard) << "after the box, column " << x;
    for (int y = 0; y < box.Height(); ++y)
        for (int x = 0; x < box.Width(); ++x) {
            const int sx = x - c.dx, sy = y - c.dy;
            const bool onSprite = sx >= 0 && sy >= 0 && sx < c.spriteWidth && sy < c.spriteHeight;
            const Pixel over = onSprite ? picture.At(sx, sy) : 0;
            const bool drawn = onSprite && (c.opaque || ColorOf(over) != clBlue);
            const Pixel wanted = drawn ? (over | 0xFF000000u) : scenery.At(box.Left + x, box.Top + y);
            ASSERT_EQ(out.Row(y)[x], wanted) << "box pixel " << x << "," << y;
        }
}

INSTANTIATE_TEST_SUITE_P(Table, ComposeBoxTest,
                         testing::Values(ComposeCase{"MovedRightAndDown", 2, 2, 1, 1, false, 0},
                                         ComposeCase{"MovedLeftAndUp", 2, 2, 0, 0, false, 0},
                                         ComposeCase{"MovedLeftAndDown", 2, 2, 0, 1, false, 0},
                                         ComposeCase{"MovedRightAndUp", 2, 2, 1, 0, false, 0},
                                         ComposeCase{"Opaque", 2, 2, 1, 1, true, 0},
                                         ComposeCase{"OpaqueMovedLeftAndUp", 9, 3, 0, 0, true, 5},
                                         ComposeCase{"OpaqueMovedLeftAndDown", 11, 2, 0, 1, true, 1},
                                         ComposeCase{"OneColumn", 1, 3, 1, 0, false, 0},
                                         ComposeCase{"OneVectorAligned", 7, 2, 1, 1, false, 0},
                                         ComposeCase{"OneVectorAfterAPixel", 8, 2, 0, 1, false, 7},
                                         ComposeCase{"VectorsAndPixelsEitherSide", 13, 3, 1, 0, true, 3},
                                         ComposeCase{"RowsStartingEverywhere", 12, 4, 0, 0, false, 1},
                                         ComposeCase{"CutInsideTheSprite", 12, 4, 1, 1, false, 3, 5, 2},
                                         ComposeCase{"OpaqueCutInsideTheSprite", 12, 4, 1, 1, true, 3, 5, 2},
                                         ComposeCase{"OpaqueCutAtTheSpritesEdge", 9, 3, 0, 0, true, 0, 1, 1},
                                         ComposeCase{"OpaqueCutToItsFirstColumn", 9, 3, 1, 0, true, 2, 9, 0},
                                         // Boxes wide enough to have an opaque sprite's rows copied.
                                         ComposeCase{"OpaqueCopiedMovedRightAndDown", 130, 3, 1, 1, true, 3},
                                         ComposeCase{"OpaqueCopiedMovedLeftAndUp", kLeastOpaqueCopyWidth - 1, 2, 0, 0,
                                                     true, 5},
                                         ComposeCase{"OpaqueCopiedCutInsideTheSprite", 140, 2, 1, 0, true, 1, 9, 1}),
                         [](const testing::TestParamInfo<ComposeCase>& row) { return row.param.name; });

} // namespace
