// Replays every kept fuzz input through the reader: each must decode or fail in the user's words.
#include "PictureTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <ostream>

namespace {

namespace fs = std::filesystem;

struct KeptInput {
    fs::path path;
};

void PrintTo(const KeptInput& input, std::ostream* out)
{
    *out << input.path.filename().string();
}

std::vector<KeptInput> ListRegressions()
{
    std::vector<KeptInput> inputs;
    for (const auto& entry : fs::directory_iterator(FRAMOLUX_FUZZ_REGRESSIONS))
        if (entry.path().extension() == ".bmp")
            inputs.push_back({entry.path()});
    std::sort(inputs.begin(), inputs.end(), [](const auto& a, const auto& b) { return a.path < b.path; });
    return inputs;
}

class FuzzRegressionTest : public testing::TestWithParam<KeptInput> {};

TEST_P(FuzzRegressionTest, DecodesOrFailsInTheUsersWords)
{
    std::ifstream in(GetParam().path, std::ios::binary);
    const std::vector<std::uint8_t> bytes(std::istreambuf_iterator<char>(in), {});
    ASSERT_FALSE(bytes.empty()) << "unreadable " << GetParam().path;

    const Outcome outcome = OutcomeOf([&] { return DecodeBmp(bytes); });
    if (outcome.picture) {
        EXPECT_LE(std::uint64_t(outcome.picture->Width()) * std::uint64_t(outcome.picture->Height()),
                  BmpLimits::MaxPixelCount);
        return;
    }
    EXPECT_TRUE(IsDecodeFailureText(outcome.message)) << outcome.message;
    EXPECT_FALSE(outcome.detail.empty());
}

INSTANTIATE_TEST_SUITE_P(Kept, FuzzRegressionTest, testing::ValuesIn(ListRegressions()),
                         [](const testing::TestParamInfo<KeptInput>& row) {
                             return TestNameFrom(row.param.path.stem().string());
                         });

} // namespace
