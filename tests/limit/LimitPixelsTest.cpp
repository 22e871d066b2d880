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

// A box of 64-byte aligned rows, as ComposeBox writes into shared memory.
struct AlignedBox {
    struct alignas(64) Line {
        std::array<Pixel, 32> pixels;
    };
    std::vector<Line> lines;

    explicit AlignedBox(int height) : lines(std::size_t(height)) {}
    PixelView View() { return {lines[0].pixels.data(), 32, int(lines.size()), 32}; }
};

struct ComposeCase {
    std::string name;
    int spriteWidth, spriteHeight;
    int dx, dy; // the sprite's offset in its box
    bool opaque;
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

TEST_P(ComposeBoxTest, SceneryWithTheSpriteKeyedOverIt)
{
    const ComposeCase& c = GetParam();
    const PixelBuffer picture = PatternedSprite(c.spriteWidth, c.spriteHeight);
    const KeyedSprite sprite(picture, clBlue, c.opaque);
    PixelBuffer scenery = PatternedScenery(2 + c.spriteWidth + 1 + KeyedSprite::kSlackPixels, c.spriteHeight + 4);
    const TRect box = Rect(2, 3, 2 + c.spriteWidth + 1, 3 + c.spriteHeight + 1);
    AlignedBox out(int(box.Height()));

    ComposeBox(ViewOf(scenery), box, box.Left + c.dx, box.Top + c.dy, sprite, out.View());

    for (int y = 0; y < box.Height(); ++y)
        for (int x = 0; x < box.Width(); ++x) {
            const int sx = x - c.dx, sy = y - c.dy;
            const bool onSprite = sx >= 0 && sy >= 0 && sx < c.spriteWidth && sy < c.spriteHeight;
            const Pixel over = onSprite ? picture.At(sx, sy) : 0;
            const bool drawn = onSprite && (c.opaque || ColorOf(over) != clBlue);
            const Pixel wanted = drawn ? (over | 0xFF000000u) : scenery.At(box.Left + x, box.Top + y);
            ASSERT_EQ(out.View().Row(y)[x], wanted) << "box pixel " << x << "," << y;
        }
}

INSTANTIATE_TEST_SUITE_P(Table, ComposeBoxTest,
                         testing::Values(ComposeCase{"MovedRightAndDown", 2, 2, 1, 1, false},
                                         ComposeCase{"MovedLeftAndUp", 2, 2, 0, 0, false},
                                         ComposeCase{"MovedLeftAndDown", 2, 2, 0, 1, false},
                                         ComposeCase{"MovedRightAndUp", 2, 2, 1, 0, false},
                                         ComposeCase{"Opaque", 2, 2, 1, 1, true},
                                         ComposeCase{"OneColumn", 1, 3, 1, 0, false},
                                         ComposeCase{"BoxOfOneVector", 3, 2, 1, 1, false},
                                         ComposeCase{"BoxPastOneVector", 4, 2, 0, 1, false},
                                         ComposeCase{"BoxOfSeveralVectors", 11, 3, 1, 0, true}),
                         [](const testing::TestParamInfo<ComposeCase>& row) { return row.param.name; });

} // namespace
