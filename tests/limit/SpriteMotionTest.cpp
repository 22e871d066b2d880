// The ceiling's bounce and strips: the worked 800 by 600 example, the turning points, oversized sprites,
// and for a whole cycle that the two strips are exactly the old place less the new one.
#include "SpriteMotion.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

namespace {

struct Size {
    int width, height;
};
constexpr Size kOuter{800, 600};
constexpr Size kSprite{64, 48};

SpriteMotion AfterFrames(int frames, Size outer = kOuter, Size sprite = kSprite)
{
    SpriteMotion motion;
    for (int i = 0; i < frames; ++i)
        motion.Advance(outer.width, outer.height, sprite.width, sprite.height);
    return motion;
}

struct StripCase {
    std::string name;
    int framesBefore;
    std::array<TRect, 2> strips;
    int x, y; // after the frame
};

class StripTest : public testing::TestWithParam<StripCase> {};

TEST_P(StripTest, FrameUncoversTheseStrips)
{
    const StripCase& c = GetParam();
    SpriteMotion motion = AfterFrames(c.framesBefore);
    EXPECT_EQ(motion.Advance(kOuter.width, kOuter.height, kSprite.width, kSprite.height), c.strips);
    EXPECT_EQ(motion.X(), c.x);
    EXPECT_EQ(motion.Y(), c.y);
}

INSTANTIATE_TEST_SUITE_P(
    Table, StripTest,
    testing::Values(StripCase{"FirstFrameRightAndDown", 0, {Rect(0, 0, 64, 1), Rect(0, 1, 1, 48)}, 1, 1},
                    StripCase{"SecondFrame", 1, {Rect(1, 1, 65, 2), Rect(1, 2, 2, 49)}, 2, 2},
                    StripCase{"FirstFrameUpAfterBottomTurn", 553, {Rect(553, 553, 554, 601), Rect(554, 600, 617, 601)},
                              554, 552},
                    StripCase{"Frame738LeftAndUp", 737, {Rect(737, 416, 801, 417), Rect(800, 369, 801, 416)}, 736,
                              368}),
    [](const testing::TestParamInfo<StripCase>& row) { return row.param.name; });

struct PositionCase {
    std::string name;
    int frames;
    int x, y;
};

class PositionTest : public testing::TestWithParam<PositionCase> {};

TEST_P(PositionTest, SpriteIsHereAfterThisManyFrames)
{
    const SpriteMotion motion = AfterFrames(GetParam().frames);
    EXPECT_EQ(motion.X(), GetParam().x);
    EXPECT_EQ(motion.Y(), GetParam().y);
}

INSTANTIATE_TEST_SUITE_P(Table, PositionTest,
                         testing::Values(PositionCase{"BottomTurningPoint", 553, 553, 553},
                                         PositionCase{"RightTurningPoint", 737, 737, 369},
                                         PositionCase{"BackAtTop", 1106, 368, 0},
                                         PositionCase{"BackAtLeft", 1474, 0, 368}),
                         [](const testing::TestParamInfo<PositionCase>& row) { return row.param.name; });

TEST(SpriteMotion, SweepVisitsExactlyZeroToOnePastTheFarEdge)
{
    SpriteMotion motion;
    std::set<int> xs;
    for (int i = 0; i < 2 * 2 * (kOuter.width - kSprite.width + 1); ++i) {
        motion.Advance(kOuter.width, kOuter.height, kSprite.width, kSprite.height);
        xs.insert(motion.X());
    }
    EXPECT_EQ(*xs.begin(), 0);
    EXPECT_EQ(*xs.rbegin(), kOuter.width - kSprite.width + 1);
    EXPECT_EQ(xs.size(), std::size_t(kOuter.width - kSprite.width + 2));
}

struct OversizeCase {
    std::string name;
    int spriteWidth;
};

class OversizeTest : public testing::TestWithParam<OversizeCase> {};

TEST_P(OversizeTest, SpriteAsWideAsTheWindowAlternatesBetweenZeroAndOne)
{
    SpriteMotion motion;
    for (int frame = 1; frame <= 6; ++frame) {
        motion.Advance(kOuter.width, kOuter.height, GetParam().spriteWidth, kSprite.height);
        EXPECT_EQ(motion.X(), frame % 2) << "frame " << frame;
        EXPECT_EQ(motion.Y(), frame) << "frame " << frame;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, OversizeTest,
                         testing::Values(OversizeCase{"EqualWidth", kOuter.width}, OversizeCase{"Wider", kOuter.width + 50}),
                         [](const testing::TestParamInfo<OversizeCase>& row) { return row.param.name; });

bool Inside(const TRect& r, int x, int y)
{
    return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom;
}

// Over a whole cycle, which passes through all four directions, every pixel of the old rectangle that the
// new one leaves is in exactly one strip, and no strip pixel is anywhere else.
TEST(SpriteMotion, StripsAreTheOldPlaceLessTheNewOneInEveryDirection)
{
    SpriteMotion motion;
    std::set<std::pair<int, int>> directions;
    for (int frame = 0; frame < 2 * 1474; ++frame) {
        const TRect old = Rect(motion.X(), motion.Y(), motion.X() + kSprite.width, motion.Y() + kSprite.height);
        const auto strips = motion.Advance(kOuter.width, kOuter.height, kSprite.width, kSprite.height);
        const TRect now = Rect(motion.X(), motion.Y(), motion.X() + kSprite.width, motion.Y() + kSprite.height);
        directions.insert({motion.X() - old.Left, motion.Y() - old.Top});
        for (int y = old.Top - 1; y <= old.Bottom; ++y)
            for (int x = old.Left - 1; x <= old.Right; ++x) {
                const int covering = int(Inside(strips[0], x, y)) + int(Inside(strips[1], x, y));
                const int wanted = Inside(old, x, y) && !Inside(now, x, y) ? 1 : 0;
                ASSERT_EQ(covering, wanted) << "frame " << frame + 1 << " pixel " << x << "," << y;
            }
    }
    EXPECT_EQ(directions.size(), 4u);
}

} // namespace
