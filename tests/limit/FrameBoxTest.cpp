// A frame's box, the two strips and the new place in one put: a pixel larger than the sprite each way,
// holding the old place and the new, and over a whole sweep inside the sweep area, up to its far edges.
#include "SpriteMotion.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct SweepCase {
    std::string name;
    int outerWidth, outerHeight, spriteWidth, spriteHeight;
};

class FrameBoxTest : public testing::TestWithParam<SweepCase> {};

bool Holds(const TRect& outer, const TRect& inner)
{
    return outer.Left <= inner.Left && outer.Top <= inner.Top && inner.Right <= outer.Right &&
           inner.Bottom <= outer.Bottom;
}

TEST_P(FrameBoxTest, BoxesStayInTheSweepAreaAndReachItsEdges)
{
    const SweepCase& c = GetParam();
    const TRect area = SpriteMotion::SweepArea(c.outerWidth, c.outerHeight, c.spriteWidth, c.spriteHeight);
    SpriteMotion motion;
    TRect reached;
    for (int frame = 0; frame < 4 * (c.outerWidth + c.outerHeight); ++frame) {
        const TRect old = Rect(motion.X(), motion.Y(), motion.X() + c.spriteWidth, motion.Y() + c.spriteHeight);
        const auto strips = motion.Advance(c.outerWidth, c.outerHeight, c.spriteWidth, c.spriteHeight);
        const TRect now = Rect(motion.X(), motion.Y(), motion.X() + c.spriteWidth, motion.Y() + c.spriteHeight);
        const TRect box = Union(Union(strips[0], strips[1]), now);
        ASSERT_EQ(box, Union(old, now)) << "frame " << frame + 1;
        ASSERT_EQ(box.Width(), c.spriteWidth + 1) << "frame " << frame + 1;
        ASSERT_EQ(box.Height(), c.spriteHeight + 1) << "frame " << frame + 1;
        ASSERT_TRUE(Holds(area, box)) << "frame " << frame + 1;
        reached = Union(reached, box);
    }
    EXPECT_EQ(reached, area);
}

INSTANTIATE_TEST_SUITE_P(Table, FrameBoxTest,
                         testing::Values(SweepCase{"NormalSprite", 800, 600, 64, 48},
                                         SweepCase{"LargeSprite", 300, 280, 256, 256},
                                         SweepCase{"WiderThanTheWindow", 200, 300, 256, 48},
                                         SweepCase{"TallerThanTheWindow", 300, 200, 64, 256}),
                         [](const testing::TestParamInfo<SweepCase>& row) { return row.param.name; });

} // namespace
