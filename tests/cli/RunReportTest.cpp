// The summary's statistics and the three formats, against golden output for one fixed run.
#include "ReportWriter.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

// A row gives the ticks in the order they were measured, with the figures expected from them.
struct StatisticsCase {
    const char* name;
    std::vector<std::int64_t> ticks;
    TickStatistics expected;
};

TEST(RunReport, TickStatistics)
{
    // The expected figures stand in the order count, median, min, max, 5th percentile. For 40, 10,
    // 30, 20 the sorted middle pair is 20 and 30, so the median is 25, and rank ceil(4 / 20) = 1
    // makes the percentile the smallest, 10. In the last row the sum 21474836480 is halved to
    // 10737418240, which a 32-bit step on the way would spoil.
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
        // The figures are compared one by one so that a failure names the wrong one. An empty
        // optional equals no number, so a 0 in place of an unknown fails the first row.
        const TickStatistics s = SummarizeTicks(c.ticks);
        EXPECT_EQ(s.count, c.expected.count) << c.name;
        EXPECT_EQ(s.median, c.expected.median) << c.name;
        EXPECT_EQ(s.min, c.expected.min) << c.name;
        EXPECT_EQ(s.max, c.expected.max) << c.name;
        EXPECT_EQ(s.percentile5, c.expected.percentile5) << c.name;
    }
}

// The signal comes last with a default of 0, so rows without one can leave it out.
struct ExitCase {
    const char* name;
    std::optional<std::string> failure;
    ValidationOutcome validation;
    int exit;
    int signal = 0;
};

TEST(RunReport, ExitCode)
{
    // The order of precedence is signal, then failure, then validation. The signal rows carry a
    // failure text as well, yet give 128 + 15 = 143 and 128 + 2 = 130 instead of the 1 of a plain
    // failure.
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
    // With the 2.5 s below this makes an even 4000 frames a second.
    report.frames = 10000;
    report.elapsedSeconds = 2.5;
    report.cpuUserSeconds = 1.25;
    // Exactly halfway between 0.062 and 0.063, so a report with three decimals has to round a tie,
    // and the golden files hold the outcome.
    report.cpuSystemSeconds = 0.0625;
    report.sprite = "large";
    report.keyed = false;
    report.presentation = "shared memory";
    // Must be set before the window system's description below, which takes its name from here.
    report.screen = ScreenFacts{"X11 \"Test\", Inc. 42", 1280, 1024, 24};
    report.version = "1.0.0";
    report.validation.outcome = ValidationOutcome::Mismatch;
    report.validation.difference = {2, PixelDifference{7, 3, 0xFF0000FF, 0xFFF0F0F0}};
    report.timeStamp = "2026-12-19T08:50:00Z";
    report.machine = MachineFacts{"bench-1", "Some CPU @ 3.00GHz", 8, "6.1.0-13-amd64"};
    WindowSystemDescription system;
    system.name = report.screen->windowSystem;
    system.toolkitVersion = "6.4.2";
    // These pairs hold a value and the reason for its absence; one of the two is empty, as with
    // the window manager two lines down.
    system.serverVendor = {"\"Test\", Inc.", ""};
    system.serverRelease = {"42", ""};
    system.windowManager = {std::nullopt, "no window manager names itself"};
    system.compositing = {true, ""};
    system.refreshRate = {59.951, ""};
    report.windowSystem = system;
    report.clientWidth = 1280;
    report.clientHeight = 986;
    report.request.frames = 10000;
    // Asks for the count that report.presented then answers: 9990 presented and 10 out of view
    // make up the 10000 frames.
    report.request.countPresented = true;
    // Ten frames drew outside the client area alone; every other one was presented.
    report.presented = PresentedCount{9990, "", 10};
    return report;
}

// Two cases run twice each, round by round, counting presented frames; the second case's last run
// counted none, and its figures are those of a run whose presented frames are unknown.
RunReport FixedSuite()
{
    RunReport report;
    report.version = "1.0.0";
    report.batch = 16;
    // The totals are set by hand and are not derived from the runs below; changing a run does not
    // change them.
    report.frames = 50000;
    report.elapsedSeconds = 6;
    // The runs refer to these by index: 0 is the small sprite, 1 the large one.
    report.cases = {{SpriteSize::Small, true}, {SpriteSize::Large, false}};
    // Filled by position, so a field put in the middle of RunRequest would shift these values. The
    // 2 matches the two rounds below.
    report.request = RunRequest{1.0, std::nullopt, 2, 0.5, true};
    const auto run = [](std::size_t caseIndex, int round, std::int64_t frames, double seconds,
                        std::optional<PresentedCount> presented) {
        CaseRun r;
        r.caseIndex = caseIndex;
        r.round = round;
        r.frames = frames;
        r.elapsedSeconds = seconds;
        // One tick per run, its rate cut to a whole number: 22000 frames in 1 s give a tick of
        // 22000. The division is done in double, so a run of part of a second works as well.
        r.ticks = {std::int64_t(double(frames) / seconds)};
        r.presented = presented;
        return r;
    };
    // In the order the runs end: both cases in round 1, then both in round 2. Presented and
    // out-of-view frames add up to each run's frames, such as 19900 + 100 = 20000; the last run
    // has a reason in place of a count.
    report.runs = {run(0, 1, 20000, 1, PresentedCount{19900, "", 100}),
                   run(1, 1, 4000, 1, PresentedCount{4000, "", 0}),
                   run(0, 2, 22000, 1, PresentedCount{21890, "", 110}),
                   run(1, 2, 4200, 1, PresentedCount{std::nullopt, "the X server did not answer within 5 seconds", 0})};
    return report;
}

// Drives a writer as a program run would: the ticks first, then the end of each run, then Finish
// once. What comes back is everything written on the way, so output made early, before Finish, is
// part of the comparison.
std::string Written(ReportFormat format, const RunReport& report)
{
    // Declared before the writer and so destroyed after it; the writer is given this stream to
    // write to.
    std::ostringstream out;
    const std::unique_ptr<ReportWriter> writer = MakeReportWriter(format, out);
    // Ticks are numbered from 1, hence i + 1.
    for (std::size_t i = 0; i < report.ticks.size(); ++i)
        writer->Tick(i + 1, report.ticks[i]);
    // Each run of a suite as it ends, with the runs before it.
    RunReport sofar = report;
    // The copy keeps the final totals and the request; its runs are emptied and grow by one per
    // step, so the last one in the list is the run that has just ended. A single run has none, and
    // RunEnded is then not called.
    sofar.runs.clear();
    for (const CaseRun& run : report.runs) {
        sofar.runs.push_back(run);
        writer->RunEnded(sofar);
    }
    writer->Finish(report);
    return out.str();
}

std::string Golden(const std::string& name)
{
    // FRAMOLUX_GOLDEN must be defined for the build as a string naming the golden folder. A
    // missing file gives "", which then shows as a mismatch with the report.
    std::ifstream file(std::string(FRAMOLUX_GOLDEN) + "/" + name);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// A run that failed before the toolkit started: what it never learnt is null, not 0 or "".
TEST(RunReport, AnEarlyFailureLeavesTheUnknownNull)
{
    // Fields not set below keep their defaults, and those defaults decide what counts as unknown:
    // the frames, the system CPU time and the batch have real values (0, 0.000 and 1), while the
    // sprite or the screen is null.
    RunReport report;
    report.version = "1.0.0";
    report.failure = "cannot open display: DISPLAY is not set";
    report.cpuUserSeconds = 0.004;
    // The whole text is compared, so the order of the keys, the indent and the final newline are
    // fixed too, and a new key has to be added here. The exit code 1 follows from the failure.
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
  "schema_version": 1,
  "time_stamp": null,
  "host_name": null,
  "cpu_model": null,
  "cpu_count": null,
  "kernel_release": null,
  "toolkit_version": null,
  "x_server_vendor": null,
  "x_server_release": null,
  "window_manager": null,
  "window_manager_reason": null,
  "compositing": null,
  "refresh_rate": null,
  "refresh_rate_reason": null,
  "client_width": null,
  "client_height": null,
  "asked_cases": null,
  "asked_seconds": null,
  "asked_frames": null,
  "asked_repeat": 1,
  "asked_warm_up_seconds": null,
  "fps_measured_while_counting": false,
  "presented_frames": null,
  "presented_ratio": null,
  "frames_out_of_view": null,
  "presented_reason": null,
  "geometric_mean_fps": null,
  "cases": null,
  "ticks": []
}
)");
    // The text format writes "unknown" where JSON has null, but leaves out whole lines, such as
    // the validation's, when there is nothing to say.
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
time: unknown
host: unknown, kernel unknown
processor: unknown, unknown logical
)");
}

// The single run in the three formats: every figure, fact and unknown in its place.
TEST(RunReport, SingleRunGolden)
{
    // The comparison is exact, so any change to a format, even of a space, needs its golden file
    // changed along with it.
    EXPECT_EQ(Written(ReportFormat::Json, FixedRun()), Golden("run.json"));
    EXPECT_EQ(Written(ReportFormat::Text, FixedRun()), Golden("run.txt"));
    EXPECT_EQ(Written(ReportFormat::Csv, FixedRun()), Golden("run.csv"));
}

// A suite: every case with its runs, their spread and the score, in the three formats.
TEST(RunReport, SuiteGolden)
{
    // FixedSuite sets no ticks of its own, only those inside its runs, so here the writer gets
    // four RunEnded calls and Finish, without a single Tick.
    EXPECT_EQ(Written(ReportFormat::Json, FixedSuite()), Golden("suite.json"));
    EXPECT_EQ(Written(ReportFormat::Text, FixedSuite()), Golden("suite.txt"));
    EXPECT_EQ(Written(ReportFormat::Csv, FixedSuite()), Golden("suite.csv"));
}

// The two strings are searched for inside the full report, so a row checks its own line and
// ignores the rest.
struct OutcomeCase {
    const char* name;
    RunReport report;
    const char* text;  // the line the text format gives
    const char* json;  // a line the JSON object holds
};

// Makes a default report with one change, so that a table row can hold it as a single expression.
RunReport With(const std::function<void(RunReport&)>& change)
{
    RunReport report;
    change(report);
    return report;
}

TEST(RunReport, OutcomesInEveryFormat)
{
    // The expected lines include their newline, and the JSON ones their indent and comma, so that
    // a longer value with the same beginning does not match.
    const OutcomeCase cases[] = {
        {"a failure, with a quote to escape",
         With([](RunReport& r) { r.failure = "Cannot open file \"x\".bmp."; }),
         "failure: Cannot open file \"x\".bmp.\n", "  \"failure\": \"Cannot open file \\\"x\\\".bmp.\",\n"},
        {"validation ok", With([](RunReport& r) { r.validation.outcome = ValidationOutcome::Ok; }),
         "validation: ok\n", "  \"validation\": \"ok\",\n"},
        {"validation impossible",
         With([](RunReport& r) {
             r.validation.outcome = ValidationOutcome::Impossible;
             // The tab tells the formats apart: the text keeps it as it is, while JSON must write
             // it as \t.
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
    // The quote right after the name keeps the validation_reason line, null as well, from
    // satisfying this search.
    EXPECT_NE(Written(ReportFormat::Json, RunReport{}).find("  \"validation\": null,\n"), std::string::npos);
}

} // namespace
