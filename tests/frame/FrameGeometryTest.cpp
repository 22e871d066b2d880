// The sprite's motion: bounce positions over whole sweeps and the strips each kind of move uncovers.
#include "FrameGeometry.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// Steps a simulated sprite axis by axis through Bounce and compares its turning points, range and
// return times with worked figures. UncoveredStrips is checked apart from that, on fixed pairs of
// old and new places. Bounce keeps nothing between calls here: position and direction live in the
// Motion that each test creates afresh.
struct Motion {
    std::int32_t position = 0;
    std::int32_t delta = -1;
};

// One axis as the frame loop moves it: bounce, then step.
void Step(Motion& m, std::int32_t outer, std::int32_t size)
{
    m.delta = Bounce(m.position, m.delta, outer, size);
    m.position += m.delta;
}

TEST(Bounce, WorkedExampleOuter800x600Sprite64x48)
{
    Motion x, y;
    std::vector<std::pair<int, std::pair<int, int>>> seen;
    // Counting from 1 makes the position after the two steps the one that belongs to that frame
    // number.
    for (int frame = 1; frame <= 1474; ++frame) {
        Step(x, 800, 64);
        Step(y, 600, 48);
        // Entries are stored in frame order, not in the order of this condition, so seen[0] is
        // frame 553 and seen[2] is frame 737; another frame added here shifts the indexes below.
        if (frame == 737 || frame == 738 || frame == 553 || frame == 554 || frame == 1106 || frame == 1474)
            seen.push_back({frame, {x.position, y.position}});
    }
    EXPECT_EQ(seen[0], (std::pair{553, std::pair{553, 553}}));
    EXPECT_EQ(seen[1], (std::pair{554, std::pair{554, 552}}));
    EXPECT_EQ(seen[2], (std::pair{737, std::pair{737, 369}}));
    EXPECT_EQ(seen[3], (std::pair{738, std::pair{736, 368}}));
    // From the bottom turn at 553 the way back takes 553 frames more; for x it is 737 twice.
    EXPECT_EQ(seen[4].second.second, 0) << "back at y = 0 at frame 1106";
    EXPECT_EQ(seen[5].second.first, 0) << "back at x = 0 at frame 1474";
}

TEST(Bounce, SweepVisitsZeroToOuterMinusSizePlusOne)
{
    const std::int32_t outer = 100, size = 30;
    Motion x;
    std::set<std::int32_t> visited;
    int frames = 0;
    do {
        Step(x, outer, size);
        visited.insert(x.position);
        // Counts the frame that lands on 0 as well, hence 2 * 71 = 142 for the whole sweep.
        ++frames;
    } while (x.position != 0);
    EXPECT_EQ(frames, 2 * (outer - size + 1));
    EXPECT_EQ(*visited.begin(), 0);
    EXPECT_EQ(*visited.rbegin(), outer - size + 1);
    EXPECT_EQ(visited.size(), std::size_t(outer - size + 2));
}

TEST(Bounce, SpriteAtLeastAsLargeAsTheWindowAlternatesBetweenZeroAndOne)
{
    for (const std::int32_t size : {100, 101, 5000}) {
        // A new Motion for each size, so that odd frames are at 1 and even ones at 0 again.
        Motion x;
        for (int frame = 1; frame <= 6; ++frame) {
            Step(x, 100, size);
            EXPECT_EQ(x.position, frame % 2) << "size " << size << ", frame " << frame;
        }
    }
}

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
    EXPECT_EQ(strips[0].Width() * strips[0].Height() + strips[1].Width() * strips[1].Height(), w + h - 1);
}

// The order of the strips is part of what is checked: going right and up the full-height column
// comes first and the row starts at 11, beyond it; in the other cases the full-width row comes
// first.
INSTANTIATE_TEST_SUITE_P(
    Cases, StripTest,
    testing::Values(StripCase{"FirstFrameRightAndDown", 0, 0, 1, 1, Rect(0, 0, 64, 1), Rect(0, 1, 1, 48)},
                    StripCase{"SecondFrame", 1, 1, 2, 2, Rect(1, 1, 65, 2), Rect(1, 2, 2, 49)},
                    StripCase{"RightAndUp", 10, 10, 11, 9, Rect(10, 10, 11, 58), Rect(11, 57, 74, 58)},
                    StripCase{"LeftAndDown", 10, 10, 9, 11, Rect(10, 10, 74, 11), Rect(73, 11, 74, 58)},
                    StripCase{"WorkedExampleFrame738LeftAndUp", 737, 369, 736, 368, Rect(737, 416, 801, 417),
                              Rect(800, 369, 801, 416)}),
    [](const testing::TestParamInfo<StripCase>& param) { return param.param.name; });

} // namespace
