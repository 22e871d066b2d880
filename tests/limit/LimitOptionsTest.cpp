// The ceiling's command line: each option, and the mistakes it refuses.
#include "LimitOptions.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Checks the command line in three stages: what a good one parses to, which ones are refused, and
// how many ring segments the parsed options give for a slot size. Each stage goes in through
// Parse, so the segment table covers the path from arguments through ParseLimitOptions to
// RingSegments. An empty vector stands for a run without options.
LimitOptions Parse(std::vector<const char*> arguments)
{
    return ParseLimitOptions(arguments);
}

TEST(LimitOptions, DefaultsArePipelinedKeyedNormalSpriteMaximized)
{
    const LimitOptions options = Parse({});
    EXPECT_EQ(options.sprite, "figlo2.bmp");
    EXPECT_FALSE(options.opaque);
    EXPECT_FALSE(options.sync);
    EXPECT_EQ(options.batch, 1);
    EXPECT_EQ(options.width, 0);
}

TEST(LimitOptions, EveryOptionTakesEffect)
{
    // The sprite, both switches, the batch and the width differ from the defaults checked above,
    // so an option that is read but not stored shows.
    const LimitOptions options =
        Parse({"--sprite", "figlo.bmp", "--opaque", "--sync", "--batch", "16", "--segments", "5", "--size", "640x480"});
    EXPECT_EQ(options.sprite, "figlo.bmp");
    EXPECT_TRUE(options.opaque);
    EXPECT_TRUE(options.sync);
    EXPECT_EQ(options.batch, 16);
    EXPECT_EQ(options.segments, 5);
    EXPECT_EQ(options.width, 640);
    EXPECT_EQ(options.height, 480);
}

struct RefusedCase {
    std::string name;
    std::vector<const char*> arguments;
};

class RefusedTest : public testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedTest, Throws)
{
    EXPECT_THROW(Parse(GetParam().arguments), std::invalid_argument);
}

// One segment is refused only as a request: --sync still comes down to one in the ring table
// below. "4x" begins with a digit, so a number must fill its whole argument.
INSTANTIATE_TEST_SUITE_P(Table, RefusedTest,
                         testing::Values(RefusedCase{"UnknownOption", {"--fast"}},
                                         RefusedCase{"SpriteWithoutFile", {"--sprite"}},
                                         RefusedCase{"OneSegmentCannotOverlap", {"--segments", "1"}},
                                         RefusedCase{"SegmentsNotANumber", {"--segments", "4x"}},
                                         RefusedCase{"BatchOfNone", {"--batch", "0"}},
                                         RefusedCase{"SizeWithoutCross", {"--size", "640"}},
                                         RefusedCase{"SizeZeroHeight", {"--size", "640x0"}}),
                         [](const testing::TestParamInfo<RefusedCase>& row) { return row.param.name; });

// The slot of the normal sprite's box, and of the 1024x768 sweep sprite's.
constexpr std::size_t kNormalSlot = 65 * 49 * 4;
constexpr std::size_t kLargestSlot = 1025 * 769 * 4;

struct RingCase {
    std::string name;
    std::vector<const char*> arguments;
    std::size_t slotBytes;
    int segments;
};

class RingSegmentsTest : public testing::TestWithParam<RingCase> {};

TEST_P(RingSegmentsTest, RingHasThisManySegments)
{
    EXPECT_EQ(RingSegments(Parse(GetParam().arguments), GetParam().slotBytes), GetParam().segments);
}

// A batch of 40 needs 2 * 40 = 80 segments, while 2 * 3 = 6 leaves the default standing. At the
// largest slot, 1025 * 769 * 4 = 3152900 bytes, the 32 for a batch of 16 are cut to the 7 that fit
// in kRingBytes. That cut stops at 2, and a count given with --segments is not cut.
INSTANTIATE_TEST_SUITE_P(
    Table, RingSegmentsTest,
    testing::Values(RingCase{"Pipelined", {}, kNormalSlot, kDefaultSegments},
                    RingCase{"SmallBatchKeepsTheDefault", {"--batch", "3"}, kNormalSlot, kDefaultSegments},
                    RingCase{"TwoBatchesWorth", {"--batch", "40"}, kNormalSlot, 80},
                    RingCase{"AsAsked", {"--batch", "16", "--segments", "5"}, kNormalSlot, 5},
                    RingCase{"AsAskedBeyondTheBudget", {"--segments", "32"}, kLargestSlot, 32},
                    RingCase{"SyncWaitsOnOne", {"--sync", "--segments", "5"}, kNormalSlot, 1},
                    RingCase{"LargeBoxesAsManyAsTheBudgetHolds", {"--batch", "16"}, kLargestSlot, 7},
                    RingCase{"BoxOfTheWholeBudget", {}, kRingBytes, 2},
                    RingCase{"BoxBeyondTheBudgetStillOverlaps", {}, 2 * kRingBytes, 2}),
                         [](const testing::TestParamInfo<RingCase>& row) { return row.param.name; });

} // namespace
