// Runs driven by the command line on the offscreen platform: the options reach the program through its
// handlers (check marks, transparency), the run ends after exactly the frames asked for, and the report
// says what ran.
#include "AllocationHook.h"
#include "ProgramFixture.h"

#include "CommandLine.h"
#include "UnattendedRun.h"
#include "WindowSystem.h"

#include <QCoreApplication>
#include <QTimer>

#include <csignal>
#include <fstream>
#include <sstream>

namespace {

struct RunCase {
    const char* name;
    std::vector<const char*> arguments;
    // The check marks small, normal, large, transparency after the run.
    std::vector<bool> checks;
    int spriteWidth;
    int exit;
    // Lines the JSON report must hold.
    std::vector<std::string> report;
};

class UnattendedRunTest : public ProgramTest, public testing::WithParamInterface<RunCase> {};

std::string ReadFile(const std::string& name)
{
    std::ostringstream text;
    text << std::ifstream(name).rdbuf();
    return text.str();
}

TEST_P(UnattendedRunTest, OptionsThroughTheHandlers)
{
    const RunCase& c = GetParam();
    std::vector<const char*> arguments{"framolux", "--report", "json", "--report-file", "report.json"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    const CommandLine line = ParseCommandLine(arguments);
    ASSERT_EQ(line.error, "");

    StartProgram();
    UnattendedRun run(line.options);
    run.Attach();
    Application->Run();
    EXPECT_EQ(run.Finish(), c.exit);

    EXPECT_EQ((std::vector<bool>{Form1->smallBitmap->Checked(), Form1->normalBitmap->Checked(),
                                 Form1->largeBitmap->Checked(), Form1->transparent1->Checked()}),
              c.checks);
    EXPECT_EQ(Sprite->Transparent(), c.checks[3]);
    EXPECT_EQ(Sprite->Width(), c.spriteWidth);
    EXPECT_FALSE(Running);
    EXPECT_TRUE(boxes_->boxes.empty());
    const std::string report = ReadFile("report.json");
    for (const std::string& expected : c.report)
        EXPECT_NE(report.find("  " + expected + "\n"), std::string::npos) << expected << " in\n" << report;
}

const RunCase kRuns[] = {
    {"start_frames", {"--start", "--frames", "40"}, {false, true, false, true}, 64, 0,
     {"\"frames\": 40,", "\"sprite\": \"normal\",", "\"keyed\": true,", "\"presentation\": \"toolkit\",",
      "\"window_system\": \"offscreen\",", "\"validation\": null,"}},
    {"sprite_small_starts_by_itself", {"--sprite", "small", "--frames", "30"}, {true, false, false, true}, 32, 0,
     {"\"frames\": 30,", "\"sprite\": \"small\","}},
    {"opaque_large", {"--opaque", "--sprite=large", "--frames", "25"}, {false, false, true, false}, 256, 0,
     {"\"frames\": 25,", "\"sprite\": \"large\",", "\"keyed\": false,"}},
    {"opaque_start", {"--start", "--opaque", "--frames", "1"}, {false, true, false, false}, 64, 0,
     {"\"frames\": 1,", "\"keyed\": false,"}},
    {"validate_impossible_offscreen", {"--start", "--frames", "5", "--validate"}, {false, true, false, true}, 64, 4,
     {"\"exit_code\": 4,", "\"validation\": \"impossible\",",
      "\"validation_reason\": \"the offscreen platform has no window system to read the window back from\","}},
};

INSTANTIATE_TEST_SUITE_P(CommandLine, UnattendedRunTest, testing::ValuesIn(kRuns),
                         [](const testing::TestParamInfo<RunCase>& run) { return std::string(run.param.name); });

// A whole number field of the JSON report, or -1 where it is missing or null.
std::int64_t JsonNumber(const std::string& report, const std::string& name)
{
    const std::string key = "\"" + name + "\": ";
    const std::size_t at = report.find(key);
    if (at == std::string::npos || report.compare(at + key.size(), 4, "null") == 0)
        return -1;
    return std::stoll(report.substr(at + key.size()));
}

std::vector<std::int64_t> JsonTicks(const std::string& report)
{
    std::vector<std::int64_t> ticks;
    const std::size_t begin = report.find("\"ticks\": [");
    std::istringstream list(report.substr(begin + 10, report.find(']', begin) - begin - 10));
    for (std::string figure; std::getline(list, figure, ',');)
        ticks.push_back(std::stoll(figure));
    return ticks;
}

class UnattendedRunEndTest : public ProgramTest {
protected:
    // Runs the program entry's parts with the options, as main does after the toolkit has started;
    // returns the exit code.
    int RunWith(std::vector<const char*> arguments, const std::function<void(UnattendedRun&)>& beforeAttach = {})
    {
        arguments.insert(arguments.begin(), "framolux");
        const CommandLine line = ParseCommandLine(arguments);
        EXPECT_EQ(line.error, "");
        StartProgram();
        UnattendedRun run(line.options);
        if (beforeAttach)
            beforeAttach(run);
        run.Attach();
        Application->Run();
        return run.Finish();
    }
};

// Without --start nothing draws, and the run still ends when its time is up, counted from the window's
// showing: its report knows no elapsed time, no rate and no tick statistics.
TEST_F(UnattendedRunEndTest, SecondsWithoutStartEndTheRunAfterTheWindowShows)
{
    bool guardEnded = false;
    std::optional<QTimer> guard;
    EXPECT_EQ(RunWith({"--seconds", "0.2", "--report", "json", "--report-file", "report.json"},
                      [&](UnattendedRun&) {
                          // Only for a run that would never end: 100 times the time asked for.
                          guard.emplace();
                          guard->setSingleShot(true);
                          QObject::connect(&*guard, &QTimer::timeout, [&] {
                              guardEnded = true;
                              Application->Terminate();
                          });
                          guard->start(20000);
                      }),
              0);
    EXPECT_FALSE(guardEnded) << "the run did not end by itself";
    const std::string report = ReadFile("report.json");
    for (const char* line : {"\"frames\": 0,", "\"elapsed_seconds\": null,", "\"fps\": null,", "\"tick_count\": 0,",
                             "\"tick_median\": null,", "\"tick_min\": null,", "\"tick_p5\": null,"})
        EXPECT_NE(report.find(line), std::string::npos) << line << " in\n" << report;
}

// The statistics leave out the ticks before the start (0 FPS) and the one that spans it.
TEST_F(UnattendedRunEndTest, TickStatisticsLeaveOutTheTickSpanningTheStart)
{
    ASSERT_EQ(RunWith({"--start", "--seconds", "0.5", "--report", "json", "--report-file", "report.json"}), 0);
    const std::string report = ReadFile("report.json");
    const std::vector<std::int64_t> ticks = JsonTicks(report);
    std::size_t beforeStart = 0;
    while (beforeStart < ticks.size() && ticks[beforeStart] == 0)
        ++beforeStart;
    ASSERT_LT(beforeStart + 1, ticks.size()) << report;
    EXPECT_EQ(JsonNumber(report, "tick_count"), std::int64_t(ticks.size() - beforeStart - 1)) << report;
    const auto measured = std::span(ticks).subspan(beforeStart + 1);
    EXPECT_EQ(JsonNumber(report, "tick_min"), *std::min_element(measured.begin(), measured.end())) << report;
}

// Memory that runs out while the results are gathered and written: no box (none may hold an unattended
// run), the previous report left whole, one line in the program's words and exit code 1.
TEST_F(UnattendedRunEndTest, MemoryRunningOutAtTheEndKeepsThePreviousReport)
{
    { std::ofstream("report.json") << "previous\n"; }
    const CommandLine line = ParseCommandLine(std::vector<const char*>{
        "framolux", "--start", "--frames", "5", "--report", "json", "--report-file", "report.json"});
    StartProgram();
    UnattendedRun run(line.options);
    run.Attach();
    Application->Run();
    testing::internal::CaptureStderr();
    int exit = 0;
    {
        // Allocations of a few hundred bytes go on succeeding, as the toolkit's own need them; the
        // report's text does not fit.
        const FailingAllocations outOfMemory(256);
        exit = run.Finish();
    }
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_GT(FailingAllocations::Refused(), 0u);
    EXPECT_EQ(exit, 1);
    EXPECT_EQ(said, "framolux: Out of memory.\n");
    EXPECT_EQ(ReadFile("report.json"), "previous\n");
    EXPECT_TRUE(boxes_->boxes.empty());
}

enum class SignalMoment {
    BeforeTheWindowShows,
    // Handled as the window shows, just before the options are raised: they must not start the
    // animation of a run that has ended.
    AsTheWindowShows,
    AsTheAnimationStarts,
};

struct SignalCase {
    const char* name;
    int signal;
    SignalMoment moment;
    const char* format;
    // What the report must hold.
    std::vector<std::string> lines;
};

class SignalEndTest : public UnattendedRunEndTest, public testing::WithParamInterface<SignalCase> {};

// A signal ends the run as Return would: the report of the frames so far, naming the signal, exit 128+N.
TEST_P(SignalEndTest, EndsTheRunWithItsReport)
{
    const SignalCase& c = GetParam();
    std::int64_t framesAtSignal = -1;
    const int exit = RunWith({"--start", "--frames", "100000", "--report", c.format, "--report-file", "report"},
                             [&](UnattendedRun&) {
                                 switch (c.moment) {
                                 case SignalMoment::BeforeTheWindowShows: std::raise(c.signal); return;
                                 case SignalMoment::AsTheWindowShows:
                                     // Called before the run's own call, which Attach asks for.
                                     CallWhenShown(*Form1, [&] {
                                         std::raise(c.signal);
                                         QCoreApplication::processEvents();
                                     });
                                     return;
                                 case SignalMoment::AsTheAnimationStarts: break;
                                 }
                                 // Raised before the animation's first frame.
                                 const TNotifyEvent click = Form1->OnClick;
                                 Form1->OnClick = [&, click](TObject* sender) {
                                     framesAtSignal = 0;
                                     std::raise(c.signal);
                                     click(sender);
                                 };
                             });
    EXPECT_EQ(exit, 128 + c.signal);
    EXPECT_FALSE(Running);
    const std::string report = ReadFile("report");
    for (const std::string& line : c.lines)
        EXPECT_NE(report.find(line), std::string::npos) << line << " in\n" << report;
    if (c.moment == SignalMoment::AsTheAnimationStarts) {
        EXPECT_EQ(framesAtSignal, 0) << "the animation did not start";
    }
    // The frames drawn, in each format's place for them (the report repeats what was asked elsewhere).
    for (const char* drawnAll : {"\"frames\": 100000,", "\nframes: 100000\n", "SIGHUP,100000,"})
        EXPECT_EQ(report.find(drawnAll), std::string::npos) << "the run went on to its end:\n" << report;
}

const SignalCase kSignals[] = {
    {"sigterm_while_animating_json", SIGTERM, SignalMoment::AsTheAnimationStarts, "json",
     {"  \"exit_code\": 143,\n", "  \"failure\": \"ended by SIGTERM\",\n", "  \"sprite\": \"normal\",\n"}},
    {"sigint_while_animating_text", SIGINT, SignalMoment::AsTheAnimationStarts, "text", {"failure: ended by SIGINT\n", "\nsprite: normal, keyed\n"}},
    {"sighup_before_the_window_csv", SIGHUP, SignalMoment::BeforeTheWindowShows, "csv", {"\nsummary,,,1.0.0,129,ended by SIGHUP,0,,,0,"}},
    {"sigterm_before_the_window_json", SIGTERM, SignalMoment::BeforeTheWindowShows, "json",
     {"  \"frames\": 0,\n", "  \"exit_code\": 143,\n"}},
    {"sigint_as_the_window_shows_json", SIGINT, SignalMoment::AsTheWindowShows, "json",
     {"  \"frames\": 0,\n", "  \"exit_code\": 130,\n", "  \"failure\": \"ended by SIGINT\",\n"}},
};

INSTANTIATE_TEST_SUITE_P(Signals, SignalEndTest, testing::ValuesIn(kSignals),
                         [](const testing::TestParamInfo<SignalCase>& c) { return std::string(c.param.name); });

} // namespace
