// The ceiling's motion as its own state carries the frame rule (tested beside the rule) from frame to frame:
// the strips and places of the worked 800 by 600 example at its start and turns, and a restart.
#include "SpriteMotion.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

struct Size {
    int width, height;
};
constexpr Size kOuter{800, 600};
constexpr Size kSprite{64, 48};

SpriteMotion AfterFrames(int frames)
{
    SpriteMotion motion;
    for (int i = 0; i < frames; ++i)
        motion.Advance(kOuter.width, kOuter.height, kSprite.width, kSprite.height);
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

// A restart in the middle of a run begins again as a fresh motion does: the next frame is the first one.
TEST(SpriteMotion, RestartBeginsAgainFromTheCorner)
{
    SpriteMotion motion = AfterFrames(600);
    motion.Restart();
    EXPECT_EQ(motion.Advance(kOuter.width, kOuter.height, kSprite.width, kSprite.height),
              AfterFrames(0).Advance(kOuter.width, kOuter.height, kSprite.width, kSprite.height));
    EXPECT_EQ(std::pair(motion.X(), motion.Y()), std::pair(1, 1));
}

} // namespace
