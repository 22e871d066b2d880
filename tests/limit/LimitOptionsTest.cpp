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
    EXPECT_GE(options.segments, 2);
    EXPECT_EQ(options.width, 0);
}

TEST(LimitOptions, EveryOptionTakesEffect)
{
    const LimitOptions options =
        Parse({"--sprite", "figlo.bmp", "--opaque", "--sync", "--segments", "5", "--size", "640x480"});
    EXPECT_EQ(options.sprite, "figlo.bmp");
    EXPECT_TRUE(options.opaque);
    EXPECT_TRUE(options.sync);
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
                                         RefusedCase{"SizeWithoutCross", {"--size", "640"}},
                                         RefusedCase{"SizeZeroHeight", {"--size", "640x0"}}),
                         [](const testing::TestParamInfo<RefusedCase>& row) { return row.param.name; });

} // namespace
