// The ceiling's title: ten times the frames of one tick, in the program's words.
#include "FrameRateTitle.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks the title text for a tick's frame count: each row goes through a fresh FrameRateTitle and
// the whole string is compared, spacing included.
struct TitleCase {
    std::string name;
    // Sixty-four bits wide, since the largest row has 2147483647 frames and ten times that,
    // 21474836470, does not fit in 32 bits.
    std::int64_t frames;
    std::string title;
};

class FrameRateTitleTest : public testing::TestWithParam<TitleCase> {};

TEST_P(FrameRateTitleTest, ReadsTenTimesTheFramesOfOneTick)
{
    FrameRateTitle title;
    EXPECT_EQ(title.Format(GetParam().frames), GetParam().title);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FrameRateTitleTest,
    testing::Values(TitleCase{"NoFrames", 0, "Framolux    0 FPS; Click to start, Press [Return] to exit"},
                    TitleCase{"SomeFrames", 37, "Framolux    370 FPS; Click to start, Press [Return] to exit"},
                    TitleCase{"BeyondThirtyTwoBits", 2147483647,
                              "Framolux    21474836470 FPS; Click to start, Press [Return] to exit"}),
    [](const testing::TestParamInfo<TitleCase>& row) { return row.param.name; });

} // namespace
