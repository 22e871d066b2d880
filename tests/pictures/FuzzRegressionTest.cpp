// Replays every kept fuzz input through the reader: each must give the outcome written down for it.
#include "PictureTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <ostream>

namespace {

namespace fs = std::filesystem;

// A kept input and what reading it gives: the decoded size as "WxH", or the failure's text.
struct KeptInput {
    // Name within the regressions folder, with its extension; the last test compares it with the
    // folder's listing.
    std::string file;
    std::string outcome;
};

void PrintTo(const KeptInput& input, std::ostream* out)
{
    *out << input.file;
}

// A new input needs both its file in the folder and a row here, or the last test fails.
const std::vector<KeptInput> kKeptInputs = {
    {"bitfields-all-ones.bmp", "2x1"},
    {"height-int32-min.bmp", FailureText::InvalidBitmap},
    {"huge-24bit-100000x100000.bmp", FailureText::InvalidBitmap},
    {"palette-of-300-colours-with-room.bmp", "1x1"},
    {"palette-of-4g-colours.bmp", FailureText::StreamReadError},
    {"rle24-cut-literal.bmp", "4x2"},
    {"rle4-past-every-edge.bmp", "5x3"},
    {"rle8-8192x8192-ends-at-once.bmp", "8192x8192"},
    {"rle8-8193x8192.bmp", FailureText::InvalidBitmap},
    {"rle8-literal-longer-than-row.bmp", "3x2"},
};

// Gives the same form as the table, width first. A failure is reduced to its message, so the
// detail is not part of the comparison.
std::string OutcomeText(const Outcome& outcome)
{
    if (!outcome.picture)
        return outcome.message;
    return std::to_string(outcome.picture->Width()) + "x" + std::to_string(outcome.picture->Height());
}

class FuzzRegressionTest : public testing::TestWithParam<KeptInput> {};

TEST_P(FuzzRegressionTest, GivesItsWrittenDownOutcome)
{
    const fs::path path = fs::path(FRAMOLUX_FUZZ_REGRESSIONS) / GetParam().file;
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes(std::istreambuf_iterator<char>(in), {});
    // A file that cannot be opened also yields no bytes, and those would decode to an empty
    // picture, "0x0", instead of pointing at the missing file.
    ASSERT_FALSE(bytes.empty()) << "unreadable " << path;

    const Outcome outcome = OutcomeOf([&] { return DecodeBmp(bytes); });
    EXPECT_EQ(OutcomeText(outcome), GetParam().outcome) << outcome.detail;
    // The file route reads for itself instead of taking the bytes above, so both routes must reach
    // the same outcome.
    EXPECT_EQ(OutcomeText(OutcomeOf([&] { return ReadBmpFile(path.string()); })), GetParam().outcome)
        << "through the file";
}

INSTANTIATE_TEST_SUITE_P(Kept, FuzzRegressionTest, testing::ValuesIn(kKeptInputs),
                         [](const testing::TestParamInfo<KeptInput>& row) {
                             // Characters such as '-' become '_', so "rle8-8193x8192.bmp" runs as
                             // rle8_8193x8192. Names that differ only in such characters would
                             // collide.
                             return TestNameFrom(fs::path(row.param.file).stem().string());
                         });

TEST(FuzzRegressions, EveryKeptInputHasItsOutcomeWrittenDown)
{
    std::vector<std::string> kept, listed;
    for (const auto& entry : fs::directory_iterator(FRAMOLUX_FUZZ_REGRESSIONS))
        if (entry.path().extension() == ".bmp")
            kept.push_back(entry.path().filename().string());
    for (const KeptInput& input : kKeptInputs)
        listed.push_back(input.file);
    // Directory order is unspecified, so both lists are sorted. Comparing them whole catches a
    // file without a row, a row without a file, and a row given twice.
    std::sort(kept.begin(), kept.end());
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(kept, listed);
}

} // namespace
