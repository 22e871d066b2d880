// The expected scene (backdrop, button face beyond it, the sprite with its key) and the count of pixels
// that differ from it.
#include "Color.h"
#include "SceneCheck.h"

#include <gtest/gtest.h>

namespace {

constexpr Pixel kGround = 0xFF102030;
constexpr Pixel kBody = 0xFFC08040;
const Pixel kFace = PixelOf(clBtnFace);
const Pixel kKey = PixelOf(clBlue);

// A 3x2 sprite: body pixels with the key colour in its top-left corner.
PixelBuffer KeyedSprite()
{
    PixelBuffer sprite(3, 2, kBody);
    sprite.Set(0, 0, kKey);
    return sprite;
}

struct SceneCase {
    const char* name;
    bool keyed;
    int x, y;
    // Expected pixels at probes: (x, y, pixel).
    std::vector<std::tuple<int, int, Pixel>> probes;
};

TEST(SceneCheck, ExpectedScene)
{
    // A 6x4 client area over a 4x3 backdrop.
    const PixelBuffer backdrop(4, 3, kGround);
    const PixelBuffer sprite = KeyedSprite();
    const SceneCase cases[] = {
        {"keyed: the key shows the backdrop", true, 1, 1, {{1, 1, kGround}, {2, 1, kBody}, {3, 2, kBody}, {0, 0, kGround}}},
        {"opaque: the key colour shows", false, 1, 1, {{1, 1, kKey}, {2, 1, kBody}}},
        {"keyed beyond the backdrop: the button face", true, 4, 2, {{4, 2, kFace}, {5, 2, kBody}, {5, 3, kBody}}},
        {"beyond the backdrop, no sprite: the button face", true, 0, 0, {{4, 0, kFace}, {0, 3, kFace}, {3, 2, kGround}}},
        {"cut at the client area's edges", true, 5, 3, {{5, 3, kFace}, {4, 3, kFace}}},
        {"cut at the origin", false, -1, -1, {{0, 0, kBody}, {1, 0, kBody}, {2, 0, kGround}}},
    };
    for (const SceneCase& c : cases) {
        const PixelBuffer scene = ExpectedScene(6, 4, backdrop, SceneSprite{sprite, c.keyed, c.x, c.y});
        ASSERT_EQ(scene.Width(), 6) << c.name;
        ASSERT_EQ(scene.Height(), 4) << c.name;
        for (const auto& [x, y, pixel] : c.probes)
            EXPECT_EQ(scene.At(x, y), pixel) << c.name << " at " << x << "," << y;
    }
    EXPECT_EQ(ExpectedScene(6, 4, backdrop, std::nullopt), ExpectedScene(6, 4, backdrop, SceneSprite{PixelBuffer(), true, 2, 2}))
        << "an empty sprite draws nothing";
}

TEST(SceneCheck, PlantedDifferences)
{
    const PixelBuffer backdrop(8, 8, kGround);
    const PixelBuffer sprite = KeyedSprite();
    const PixelBuffer expected = ExpectedScene(10, 9, backdrop, SceneSprite{sprite, true, 2, 3});

    EXPECT_EQ(CompareScene(expected, expected).differingPixels, 0);
    EXPECT_FALSE(CompareScene(expected, expected).first);

    PixelBuffer one = expected;
    one.Set(2, 3, kKey); // the sprite's key pixel drawn opaque
    const SceneDifference planted = CompareScene(expected, one);
    EXPECT_EQ(planted.differingPixels, 1);
    ASSERT_TRUE(planted.first);
    EXPECT_EQ(planted.first->x, 2);
    EXPECT_EQ(planted.first->y, 3);
    EXPECT_EQ(planted.first->actual, kKey);
    EXPECT_EQ(planted.first->expected, kGround);

    PixelBuffer two = one;
    two.Set(9, 0, 0xFF000000); // right of the first, but a row above it
    const SceneDifference both = CompareScene(expected, two);
    EXPECT_EQ(both.differingPixels, 2);
    EXPECT_EQ(std::pair(both.first->x, both.first->y), std::pair(9, 0)) << "the first in reading order";

    // A read-back of another size: every pixel only one of them has differs.
    PixelBuffer narrow(9, 9, 0);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x)
            narrow.Set(x, y, expected.At(x, y));
    const SceneDifference size = CompareScene(expected, narrow);
    EXPECT_EQ(size.differingPixels, 9);
    EXPECT_EQ(std::pair(size.first->x, size.first->y), std::pair(9, 0));
}

} // namespace
