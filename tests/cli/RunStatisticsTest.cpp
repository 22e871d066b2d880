// The statistics of repeated runs and of a suite: median, extremes, Student's t interval, the geometric
// mean, and the facts a report takes from the system's texts.
#include "BenchmarkCase.h"
#include "MachineFacts.h"
#include "RunStatistics.h"
#include "WindowSystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

// Feeds fixed inputs to the benchmark's statistics and text helpers and compares the results with
// answers known beforehand. Four of the six tests walk a table, and a failing row prints its name
// or its input, so a new case is one more row. Figures that may be unknown are optionals: a test
// first asserts that both sides agree on having a value and only then reads it. No state passes
// between the tests.
struct SpreadCase {
    const char* name;
    std::vector<double> figures;
    RunSpread expected;
};

// Intervals worked out by hand: mean -+ t(0.975, n - 1) * s / sqrt(n).
TEST(RunStatistics, SpreadOfRepeatedRuns)
{
    // The four-run row worked through: 4, 1, 3, 2 lie off their mean 2.5 by squares that add up to
    // 5, so s = sqrt(5 / 3); sqrt(n) is the 2 it is divided by, and 3.182 is t for 3 degrees of
    // freedom.
    const SpreadCase cases[] = {
        {"no run: nothing but the count is known", {}, {}},
        {"one run has no interval", {500}, {1, 500, 500, 500, 500, std::nullopt, std::nullopt}},
        // s = sqrt(2) * 1000 / 1, t(1) = 12.706: half width 12706.
        {"two runs", {22000, 20000}, {2, 21000, 21000, 20000, 22000, 8294, 33706}},
        // s = 10, t(2) = 4.303: half width 4.303 * 10 / sqrt(3).
        {"three runs, unsorted", {110, 90, 100},
         {3, 100, 100, 90, 110, 100 - 43.03 / std::sqrt(3.0), 100 + 43.03 / std::sqrt(3.0)}},
        {"an even count: the median is the mean of the middle two", {4, 1, 3, 2},
         {4, 2.5, 2.5, 1, 4, 2.5 - 3.182 * std::sqrt(5.0 / 3) / 2, 2.5 + 3.182 * std::sqrt(5.0 / 3) / 2}},
        {"equal runs: an interval of no width", {7, 7, 7}, {3, 7, 7, 7, 7, 7, 7}},
    };
    for (const SpreadCase& c : cases) {
        const RunSpread s = SummarizeRuns(c.figures);
        EXPECT_EQ(s.count, c.expected.count) << c.name;
        // The first element spells out std::pair so that the bare braces after it have a type to
        // convert to.
        for (const auto& [got, want] : {std::pair{s.mean, c.expected.mean}, {s.median, c.expected.median},
                                        {s.min, c.expected.min}, {s.max, c.expected.max},
                                        {s.ci95Low, c.expected.ci95Low}, {s.ci95High, c.expected.ci95High}}) {
            // Must come before the dereference below, where one side could be empty. A mismatch
            // ends the whole test, so the later rows then go unchecked.
            ASSERT_EQ(got.has_value(), want.has_value()) << c.name;
            if (got) {
                // The tolerance grows with the figure, 3.4e-5 at 33706, and stays at 1e-9 for
                // figures below 1.
                EXPECT_NEAR(*got, *want, 1e-9 * std::max(1.0, std::abs(*want))) << c.name;
            }
        }
    }
}

TEST(RunStatistics, StudentsTAtNinetyFivePercent)
{
    // The table's ends, and beyond it the expansion against the exact quantiles.
    const std::pair<std::size_t, double> quantiles[] = {{0, 12.706}, {1, 12.706}, {2, 4.303}, {29, 2.045},
                                                        {30, 2.042}, {31, 2.0395}, {40, 2.0211}, {60, 2.0003},
                                                        {120, 1.9799}, {999, 1.9623}};
    // The tolerance still tells a wrong method apart: at 31 the table's last value, 2.042, would
    // be 0.0025 off, and at 999 the normal distribution's 1.96 would be 0.0023 off. 0 degrees of
    // freedom must answer as 1 does.
    for (const auto& [df, t] : quantiles)
        EXPECT_NEAR(StudentT95(df), t, 0.0006) << df << " degrees of freedom";
}

struct MeanCase {
    const char* name;
    std::vector<std::optional<double>> figures;
    std::optional<double> expected;
};

TEST(RunStatistics, GeometricMeanScoresASuite)
{
    // For 100 and 10000 the plain mean would be 5050, not 1000. Six times 4e5 multiplies out to
    // about 4.1e33, far beyond a 64-bit integer.
    const MeanCase cases[] = {
        {"no case", {}, std::nullopt},
        {"one case is its own score", {{1234.5}}, 1234.5},
        {"the square root of a product", {{100}, {10000}}, 1000},
        {"six cases at a hundred thousand: no overflow, no lost digits",
         {{4e5}, {4e5}, {4e5}, {4e5}, {4e5}, {4e5}}, 4e5},
        {"a case without a rate leaves the score unknown", {{100}, std::nullopt}, std::nullopt},
        {"a case of 0 fps leaves it unknown, not 0", {{100}, {0}}, std::nullopt},
    };
    for (const MeanCase& c : cases) {
        const std::optional<double> mean = GeometricMean(c.figures);
        ASSERT_EQ(mean.has_value(), c.expected.has_value()) << c.name;
        if (mean) {
            EXPECT_NEAR(*mean, *c.expected, 1e-9 * *c.expected) << c.name;
        }
    }
}

TEST(BenchmarkCases, NamesAndTheirList)
{
    EXPECT_EQ(CaseListText(), "small-keyed    the small sprite, its blue see-through (transparency on)\n"
                              "small-opaque   the small sprite, drawn whole (transparency off)\n"
                              "normal-keyed   the normal sprite, its blue see-through (transparency on)\n"
                              "normal-opaque  the normal sprite, drawn whole (transparency off)\n"
                              "large-keyed    the large sprite, its blue see-through (transparency on)\n"
                              "large-opaque   the large sprite, drawn whole (transparency off)\n");
    // Each name must read back as a list of just that case, so the names printed and the names
    // accepted cannot drift apart.
    for (const BenchmarkCase& c : AllCases())
        EXPECT_EQ(ParseCaseList(CaseName(c)), std::vector<BenchmarkCase>{c}) << CaseName(c);
    // One bad item rejects the whole list, even after a good one: an empty item, a mere prefix,
    // another letter case, or a space instead of the comma.
    for (const char* bad : {"", ",", "small-keyed,", "small", "Small-keyed", "small-keyed large-opaque"})
        EXPECT_FALSE(ParseCaseList(bad).has_value()) << bad;
}

struct ReleaseCase {
    const char* vendor;
    std::uint32_t release;
    const char* decoded;
};

TEST(ReportFacts, XServerReleaseDecoded)
{
    // The digits after the leading 1 split as 2, 2 and 3: 12101007 is 21, 01, 007. A first group
    // of 21 or 23 is the major version and keeps its zeros; 19 or 20 follows a "1." and a last
    // group of 0 is dropped. Another vendor's number stays as it is.
    const ReleaseCase cases[] = {
        {"The X.Org Foundation", 12101007, "21.1.7"},
        {"The X.Org Foundation", 12011000, "1.20.11"},
        {"The X.Org Foundation", 11904000, "1.19.4"},
        {"The X.Org Foundation", 11903901, "1.19.3.901"},
        {"The X.Org Foundation", 12300000, "23.0.0"},
        {"Some Other Vendor", 12101007, "12101007"},
    };
    for (const ReleaseCase& c : cases)
        EXPECT_EQ(DecodedServerRelease(c.vendor, c.release), c.decoded) << c.vendor << " " << c.release;
}

TEST(ReportFacts, CpuModelAndTimeStamp)
{
    // The first processor's line wins, and the blank before the line's end is trimmed.
    EXPECT_EQ(CpuModelFrom("processor\t: 0\nvendor_id\t: X\nmodel name\t: Some CPU @ 3.00GHz \nmodel name\t: Other\n"),
              "Some CPU @ 3.00GHz");
    // The key "model" must not pass for "model name", and a name without text counts as unknown.
    EXPECT_EQ(CpuModelFrom("processor\t: 0\nmodel\t\t: 85\n"), std::nullopt);
    EXPECT_EQ(CpuModelFrom("model name\t:\n"), std::nullopt);
    using namespace std::chrono;
    EXPECT_EQ(UtcTimeStamp(system_clock::time_point(seconds(0))), "1970-01-01T00:00:00Z");
    // 2026-12-19 08:50:07 UTC; a fraction of a second is cut, not rounded up.
    EXPECT_EQ(UtcTimeStamp(system_clock::time_point(seconds(1797670207) + milliseconds(999))), "2026-12-19T08:50:07Z");
}

} // namespace
