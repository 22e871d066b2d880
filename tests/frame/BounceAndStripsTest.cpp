// The sprite's motion: bounce positions over whole sweeps and the strips each kind of move uncovers, and
// for a whole cycle that the two strips are exactly the old place less the new one.
#include "BounceAndStrips.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// Replays the frame loop's motion one axis at a time and checks where the sprite gets to and what
// each move uncovers. A Motion starts at the corner as if last moved by -1, and Step feeds it
// through Bounce before it moves. The parameterized tests check single positions and strips
// against worked figures, while the last test takes its moves from Step and checks the strips
// pixel by pixel. Each test builds its own Motion, so none depends on another.
struct Motion {
    std::int32_t position = 0;
    std::int32_t delta = -1;
};

// One axis as the frame loop moves it: bounce, then step.
void Step(Motion& m, std::int32_t outer, std::int32_t size)
{
    // Bounce gets the position before the move, so the turn comes one frame after an edge is
    // passed: at x = 737 the sprite's right side is at 801, beyond 800, and the next step goes to
    // 736.
    m.delta = Bounce(m.position, m.delta, outer, size);
    m.position += m.delta;
}

// The worked example: an 800 by 600 outer window and the 64 by 48 sprite.
constexpr std::int32_t kOuterWidth = 800, kOuterHeight = 600, kSpriteWidth = 64, kSpriteHeight = 48;

struct PositionCase {
    std::string name;
    int frames;
    std::int32_t x, y;
};

class BouncePositionTest : public testing::TestWithParam<PositionCase> {};

TEST_P(BouncePositionTest, SpriteIsHereAfterThisManyFrames)
{
    // The axes share nothing but the frame count; each turns at its own edges, which is why the
    // path is not a closed diagonal.
    Motion x, y;
    for (int frame = 0; frame < GetParam().frames; ++frame) {
        Step(x, kOuterWidth, kSpriteWidth);
        Step(y, kOuterHeight, kSpriteHeight);
    }
    EXPECT_EQ(std::pair(x.position, y.position), std::pair(GetParam().x, GetParam().y));
}

// The turning points are 600 - 48 + 1 = 553 and 800 - 64 + 1 = 737, and the way back doubles them
// to 1106 and 1474. At frame 737 y has been going up for 184 frames: 553 - 184 = 369.
INSTANTIATE_TEST_SUITE_P(Table, BouncePositionTest,
                         testing::Values(PositionCase{"BottomTurningPoint", 553, 553, 553},
                                         PositionCase{"FirstFrameUp", 554, 554, 552},
                                         PositionCase{"RightTurningPoint", 737, 737, 369},
                                         PositionCase{"FirstFrameLeft", 738, 736, 368},
                                         PositionCase{"BackAtTop", 1106, 368, 0},
                                         PositionCase{"BackAtLeft", 1474, 0, 368}),
                         [](const testing::TestParamInfo<PositionCase>& row) { return row.param.name; });

TEST(Bounce, SweepVisitsZeroToOuterMinusSizePlusOne)
{
    const std::int32_t outer = 100, size = 30;
    Motion x;
    std::set<std::int32_t> visited;
    int frames = 0;
    // The test of the position comes last because the sweep both starts and ends at 0.
    do {
        Step(x, outer, size);
        visited.insert(x.position);
        ++frames;
    } while (x.position != 0);
    EXPECT_EQ(frames, 2 * (outer - size + 1));
    EXPECT_EQ(*visited.begin(), 0);
    EXPECT_EQ(*visited.rbegin(), outer - size + 1);
    // Here the farthest position is 71, reached and left again in 142 frames. 72 distinct values
    // between 0 and 71 mean that none was skipped.
    EXPECT_EQ(visited.size(), std::size_t(outer - size + 2));
}

struct OversizeCase {
    std::string name;
    std::int32_t size; // in a window 100 pixels across
};

class OversizeTest : public testing::TestWithParam<OversizeCase> {};

TEST_P(OversizeTest, SpriteAtLeastAsLargeAsTheWindowAlternatesBetweenZeroAndOne)
{
    // At 0 a sprite wider than the window reaches past the right edge too; the sequence 1, 0, 1
    // holds only if turning away from 0 wins there.
    Motion x;
    for (int frame = 1; frame <= 6; ++frame) {
        Step(x, 100, GetParam().size);
        EXPECT_EQ(x.position, frame % 2) << "frame " << frame;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, OversizeTest,
                         testing::Values(OversizeCase{"EqualSize", 100}, OversizeCase{"OnePixelLarger", 101},
                                         OversizeCase{"FarLarger", 5000}),
                         [](const testing::TestParamInfo<OversizeCase>& row) { return row.param.name; });

struct StripCase {
    std::string name;
    std::int32_t prevX, prevY, nextX, nextY;
    TRect first, second;
};

class StripTest : public testing::TestWithParam<StripCase> {};

TEST_P(StripTest, CoversTheOldRectangleLessTheNewOne)
{
    const StripCase& c = GetParam();
    const std::int32_t w = 64, h = 48;
    const auto strips = UncoveredStrips(c.prevX, c.prevY, c.nextX, c.nextY, w, h);
    EXPECT_EQ(strips[0], c.first);
    EXPECT_EQ(strips[1], c.second);
    // A diagonal step by one pixel uncovers a row of 64 and a column of 48 that share a corner:
    // 111 pixels, so the corner may be counted only once.
    EXPECT_EQ(strips[0].Width() * strips[0].Height() + strips[1].Width() * strips[1].Height(), w + h - 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StripTest,
    testing::Values(StripCase{"FirstFrameRightAndDown", 0, 0, 1, 1, Rect(0, 0, 64, 1), Rect(0, 1, 1, 48)},
                    StripCase{"SecondFrame", 1, 1, 2, 2, Rect(1, 1, 65, 2), Rect(1, 2, 2, 49)},
                    StripCase{"RightAndUp", 10, 10, 11, 9, Rect(10, 10, 11, 58), Rect(11, 57, 74, 58)},
                    StripCase{"LeftAndDown", 10, 10, 9, 11, Rect(10, 10, 74, 11), Rect(73, 11, 74, 58)},
                    StripCase{"WorkedExampleFrame738LeftAndUp", 737, 369, 736, 368, Rect(737, 416, 801, 417),
                              Rect(800, 369, 801, 416)}),
    [](const testing::TestParamInfo<StripCase>& param) { return param.param.name; });

bool Inside(const TRect& r, std::int32_t x, std::int32_t y)
{
    // Right and bottom are exclusive, so Rect(0, 0, 64, 1) holds row 0 alone.
    return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom;
}

// Over a whole cycle, which passes through all four directions, every pixel of the old rectangle that the
// new one leaves is in exactly one strip, and no strip pixel is anywhere else.
TEST(UncoveredStrips, AreTheOldPlaceLessTheNewOneInEveryDirection)
{
    Motion x, y;
    std::set<std::pair<std::int32_t, std::int32_t>> directions;
    for (int frame = 0; frame < 2 * 1474; ++frame) {
        // Taken before the steps, since they overwrite the position.
        const TRect old = Rect(x.position, y.position, x.position + kSpriteWidth, y.position + kSpriteHeight);
        Step(x, kOuterWidth, kSpriteWidth);
        Step(y, kOuterHeight, kSpriteHeight);
        const TRect now = Rect(x.position, y.position, x.position + kSpriteWidth, y.position + kSpriteHeight);
        const auto strips = UncoveredStrips(old.Left, old.Top, now.Left, now.Top, kSpriteWidth, kSpriteHeight);
        directions.insert({x.delta, y.delta});
        // The scan goes one pixel beyond the old place on each side, to catch a strip that spills
        // over.
        for (std::int32_t py = old.Top - 1; py <= old.Bottom; ++py)
            for (std::int32_t px = old.Left - 1; px <= old.Right; ++px) {
                // A sum, not an "or": a pixel in both strips gives 2 and fails.
                const int covering = int(Inside(strips[0], px, py)) + int(Inside(strips[1], px, py));
                const int wanted = Inside(old, px, py) && !Inside(now, px, py) ? 1 : 0;
                ASSERT_EQ(covering, wanted) << "frame " << frame + 1 << " pixel " << px << "," << py;
            }
    }
    // Guards the loop itself: with fewer than four directions, the pixel checks would have passed
    // without trying every kind of move.
    EXPECT_EQ(directions.size(), 4u);
}

} // namespace
