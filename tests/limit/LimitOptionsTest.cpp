// The ceiling's command line: each option, and the mistakes it refuses.
#include "LimitOptions.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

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

INSTANTIATE_TEST_SUITE_P(Table, RefusedTest,
                         testing::Values(RefusedCase{"UnknownOption", {"--fast"}},
                                         RefusedCase{"SpriteWithoutFile", {"--sprite"}},
                                         RefusedCase{"OneSegmentCannotOverlap", {"--segments", "1"}},
                                         RefusedCase{"SegmentsNotANumber", {"--segments", "4x"}},
                                         RefusedCase{"BatchOfNone", {"--batch", "0"}},
                                         RefusedCase{"SizeWithoutCross", {"--size", "640"}},
                                         RefusedCase{"SizeZeroHeight", {"--size", "640x0"}}),
                         [](const testing::TestParamInfo<RefusedCase>& row) { return row.param.name; });

struct RingCase {
    std::string name;
    std::vector<const char*> arguments;
    int segments;
};

class RingSegmentsTest : public testing::TestWithParam<RingCase> {};

TEST_P(RingSegmentsTest, RingHasThisManySegments)
{
    EXPECT_EQ(RingSegments(Parse(GetParam().arguments)), GetParam().segments);
}

INSTANTIATE_TEST_SUITE_P(Table, RingSegmentsTest,
                         testing::Values(RingCase{"Pipelined", {}, kDefaultSegments},
                                         RingCase{"SmallBatchKeepsTheDefault", {"--batch", "3"}, kDefaultSegments},
                                         RingCase{"TwoBatchesWorth", {"--batch", "40"}, 80},
                                         RingCase{"AsAsked", {"--batch", "16", "--segments", "5"}, 5},
                                         RingCase{"SyncWaitsOnOne", {"--sync", "--segments", "5"}, 1}),
                         [](const testing::TestParamInfo<RingCase>& row) { return row.param.name; });

} // namespace
