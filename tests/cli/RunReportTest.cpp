// The summary's statistics and the three formats, against golden output for one fixed run.
#include "ReportWriter.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

struct StatisticsCase {
    const char* name;
    std::vector<std::int64_t> ticks;
    TickStatistics expected;
};

TEST(RunReport, TickStatistics)
{
    const StatisticsCase cases[] = {
        {"no ticks: nothing but the count is known", {}, {0, std::nullopt, std::nullopt, std::nullopt, std::nullopt}},
        {"one tick", {370}, {1, 370, 370, 370, 370}},
        {"even count: the mean of the middle two", {40, 10, 30, 20}, {4, 25, 10, 40, 10}},
        {"odd count, unsorted", {50, 10, 40, 20, 30}, {5, 30, 10, 50, 10}},
        // 21 figures: the 5th percentile is the 2nd smallest (rank ceil(21 / 20) = 2).
        {"rank of the 5th percentile",
         {0, 5, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 900},
         {21, 100, 0, 900, 5}},
        {"twenty figures: the smallest", {9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19},
         {20, 9.5, 0, 19, 0}},
        {"figures beyond 32 bits", {21474836470, 10}, {2, 10737418240, 10, 21474836470, 10}},
    };
    for (const StatisticsCase& c : cases) {
        const TickStatistics s = SummarizeTicks(c.ticks);
        EXPECT_EQ(s.count, c.expected.count) << c.name;
        EXPECT_EQ(s.median, c.expected.median) << c.name;
        EXPECT_EQ(s.min, c.expected.min) << c.name;
        EXPECT_EQ(s.max, c.expected.max) << c.name;
        EXPECT_EQ(s.percentile5, c.expected.percentile5) << c.name;
    }
}

struct ExitCase {
    const char* name;
    std::optional<std::string> failure;
    ValidationOutcome validation;
    int exit;
    int signal = 0;
};

TEST(RunReport, ExitCode)
{
    const ExitCase cases[] = {
        {"done", std::nullopt, ValidationOutcome::NotRequested, 0},
        {"validated", std::nullopt, ValidationOutcome::Ok, 0},
        {"mismatch", std::nullopt, ValidationOutcome::Mismatch, 3},
        {"impossible", std::nullopt, ValidationOutcome::Impossible, 4},
        {"a failure outranks the validation", "Cannot open file blu.bmp.", ValidationOutcome::Mismatch, 1},
        {"a signal: 128 + its number", "ended by SIGTERM", ValidationOutcome::NotRequested, 143, 15},
        {"a signal outranks the validation", "ended by SIGINT", ValidationOutcome::Mismatch, 130, 2},
    };
    for (const ExitCase& c : cases) {
        RunReport report;
        report.failure = c.failure;
        report.signal = c.signal;
        report.validation.outcome = c.validation;
        EXPECT_EQ(report.Exit(), c.exit) << c.name;
    }
}

// A run of 2.5 s with four ticks, the first spanning the start, a validation that found two pixels, and a
// window system whose name needs quoting in both JSON and CSV.
RunReport FixedRun()
{
    RunReport report;
    report.ticks = {1230, 4560, 4570, 4580};
    report.leadingTicks = 1;
    report.frames = 10000;
    report.elapsedSeconds = 2.5;
    report.cpuUserSeconds = 1.25;
    report.cpuSystemSeconds = 0.0625;
    report.sprite = "large";
    report.keyed = false;
    report.presentation = "shared memory";
    report.screen = ScreenFacts{"X11 \"Test\", Inc. 42", 1280, 1024, 24};
    report.version = "1.0.0";
    report.validation.outcome = ValidationOutcome::Mismatch;
    report.validation.difference = {2, PixelDifference{7, 3, 0xFF0000FF, 0xFFF0F0F0}};
    return report;
}

std::string Written(ReportFormat format, const RunReport& report)
{
    std::ostringstream out;
    const std::unique_ptr<ReportWriter> writer = MakeReportWriter(format, out);
    for (std::size_t i = 0; i < report.ticks.size(); ++i)
        writer->Tick(i + 1, report.ticks[i]);
    writer->Finish(report);
    return out.str();
}

// A run that failed before the toolkit started: what it never learnt is null, not 0 or "".
TEST(RunReport, AnEarlyFailureLeavesTheUnknownNull)
{
    RunReport report;
    report.version = "1.0.0";
    report.failure = "cannot open display: DISPLAY is not set";
    report.cpuUserSeconds = 0.004;
    EXPECT_EQ(Written(ReportFormat::Json, report), R"({
  "version": "1.0.0",
  "exit_code": 1,
  "failure": "cannot open display: DISPLAY is not set",
  "frames": 0,
  "elapsed_seconds": null,
  "fps": null,
  "tick_count": 0,
  "tick_median": null,
  "tick_min": null,
  "tick_max": null,
  "tick_p5": null,
  "cpu_user_seconds": 0.004,
  "cpu_system_seconds": 0.000,
  "sprite": null,
  "keyed": null,
  "batch": 1,
  "presentation": null,
  "window_system": null,
  "screen_width": null,
  "screen_height": null,
  "screen_depth": null,
  "validation": null,
  "validation_reason": null,
  "differing_pixels": null,
  "first_x": null,
  "first_y": null,
  "first_actual": null,
  "first_expected": null,
  "ticks": []
}
)");
    EXPECT_EQ(Written(ReportFormat::Text, report), R"(failure: cannot open display: DISPLAY is not set
frames: 0
elapsed: unknown
fps: unknown
ticks: 0
cpu: user 0.004 s, system 0.000 s
sprite: unknown, unknown
batch: 1
presentation: unknown
window system: unknown
version: 1.0.0
)");
}

TEST(RunReport, JsonGolden)
{
    EXPECT_EQ(Written(ReportFormat::Json, FixedRun()), R"({
  "version": "1.0.0",
  "exit_code": 3,
  "failure": null,
  "frames": 10000,
  "elapsed_seconds": 2.500000,
  "fps": 4000.0,
  "tick_count": 3,
  "tick_median": 4570.0,
  "tick_min": 4560,
  "tick_max": 4580,
  "tick_p5": 4560,
  "cpu_user_seconds": 1.250,
  "cpu_system_seconds": 0.062,
  "sprite": "large",
  "keyed": false,
  "batch": 1,
  "presentation": "shared memory",
  "window_system": "X11 \"Test\", Inc. 42",
  "screen_width": 1280,
  "screen_height": 1024,
  "screen_depth": 24,
  "validation": "mismatch",
  "validation_reason": null,
  "differing_pixels": 2,
  "first_x": 7,
  "first_y": 3,
  "first_actual": "#0000ff",
  "first_expected": "#f0f0f0",
  "ticks": [1230, 4560, 4570, 4580]
}
)");
}

TEST(RunReport, CsvGolden)
{
    const std::string header =
        "record,tick,tick_fps,version,exit_code,failure,frames,elapsed_seconds,fps,tick_count,tick_median,tick_min,"
        "tick_max,tick_p5,cpu_user_seconds,cpu_system_seconds,sprite,keyed,batch,presentation,window_system,"
        "screen_width,screen_height,screen_depth,validation,validation_reason,differing_pixels,first_x,first_y,"
        "first_actual,first_expected\n";
    const std::string empty(28, ',');
    EXPECT_EQ(Written(ReportFormat::Csv, FixedRun()),
              header + "tick,1,1230" + empty + "\ntick,2,4560" + empty + "\ntick,3,4570" + empty + "\ntick,4,4580" +
                  empty +
                  "\nsummary,,,1.0.0,3,,10000,2.500000,4000.0,3,4570.0,4560,4580,4560,1.250,0.062,large,false,1,"
                  "shared memory,\"X11 \"\"Test\"\", Inc. 42\",1280,1024,24,mismatch,,2,7,3,#0000ff,#f0f0f0\n");
}

TEST(RunReport, TextGolden)
{
    EXPECT_EQ(Written(ReportFormat::Text, FixedRun()), R"(tick 1: 1230 FPS
tick 2: 4560 FPS
tick 3: 4570 FPS
tick 4: 4580 FPS
frames: 10000
elapsed: 2.500000 s
fps: 4000.0
ticks: 3 (median 4570.0, min 4560, max 4580, 5th percentile 4560)
cpu: user 1.250 s, system 0.062 s
sprite: large, opaque
batch: 1
presentation: shared memory
window system: X11 "Test", Inc. 42, screen 1280x1024, depth 24
version: 1.0.0
validation: 2 differing pixels, the first at 7,3: #0000ff, expected #f0f0f0
)");
}

struct OutcomeCase {
    const char* name;
    RunReport report;
    const char* text;  // the line the text format gives
    const char* json;  // a line the JSON object holds
};

RunReport With(const std::function<void(RunReport&)>& change)
{
    RunReport report;
    change(report);
    return report;
}

TEST(RunReport, OutcomesInEveryFormat)
{
    const OutcomeCase cases[] = {
        {"a failure, with a quote to escape",
         With([](RunReport& r) { r.failure = "Cannot open file \"x\".bmp."; }),
         "failure: Cannot open file \"x\".bmp.\n", "  \"failure\": \"Cannot open file \\\"x\\\".bmp.\",\n"},
        {"validation ok", With([](RunReport& r) { r.validation.outcome = ValidationOutcome::Ok; }),
         "validation: ok\n", "  \"validation\": \"ok\",\n"},
        {"validation impossible",
         With([](RunReport& r) {
             r.validation.outcome = ValidationOutcome::Impossible;
             r.validation.reason = "no\tX";
         }),
         "validation: impossible: no\tX\n", "  \"validation_reason\": \"no\\tX\",\n"},
    };
    for (const OutcomeCase& c : cases) {
        EXPECT_NE(Written(ReportFormat::Text, c.report).find(c.text), std::string::npos) << c.name;
        EXPECT_NE(Written(ReportFormat::Json, c.report).find(c.json), std::string::npos) << c.name;
    }
    // No validation asked for: no line of it in the text, null in JSON.
    EXPECT_EQ(Written(ReportFormat::Text, RunReport{}).find("validation"), std::string::npos);
    EXPECT_NE(Written(ReportFormat::Json, RunReport{}).find("  \"validation\": null,\n"), std::string::npos);
}

} // namespace
