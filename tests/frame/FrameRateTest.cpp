// The frame-rate figure and caption: ten times the count at 100 ms, half-to-even rounding otherwise.
#include "FrameRate.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// Checks the figure computed from a frame count and an interval in milliseconds, then the caption
// that shows such a figure.
struct RateCase {
    std::int32_t frames;
    std::uint32_t interval;
    std::int64_t figure;
};

TEST(FrameRate, FigureForCountAndInterval)
{
    // Over 2000 ms the counts 1, 3, 5 and 7 give 0.5, 1.5, 2.5 and 3.5, which go to the even
    // neighbours 0, 2, 2 and 4.
    const RateCase cases[] = {
        {0, 100, 0},       {1, 100, 10},   {37, 100, 370},       {INT32_MAX, 100, 21474836470},
        {1, 2000, 0},      {3, 2000, 2},   {5, 2000, 2},         {7, 2000, 4},
        {123456789, 100, 1234567890},
    };
    for (const RateCase& c : cases)
        EXPECT_EQ(FramesPerSecond(c.frames, c.interval), c.figure) << c.frames << " frames over " << c.interval << " ms";
}

TEST(FrameRate, EveryCountAt100MillisecondsIsExactlyTenTimes)
{
    // The counter has 64 bits because its last step goes past INT32_MAX.
    for (std::int64_t frames = 0; frames <= INT32_MAX; frames += 9973)
        ASSERT_EQ(FramesPerSecond(std::int32_t(frames), 100), 10 * frames);
}

TEST(FrameRate, CaptionText)
{
    EXPECT_EQ(FrameRateCaption(0), "Framolux    0 FPS; Click to start, Press [Return] to exit");
    EXPECT_EQ(FrameRateCaption(370), "Framolux    370 FPS; Click to start, Press [Return] to exit");
    // This figure does not fit in 32 bits.
    EXPECT_EQ(FrameRateCaption(21474836470), "Framolux    21474836470 FPS; Click to start, Press [Return] to exit");
}

} // namespace
