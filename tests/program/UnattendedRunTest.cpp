// Runs driven by the command line on the offscreen platform: the options reach the program through its
// handlers (check marks, transparency), the run ends after exactly the frames asked for, and the report
// says what ran.
#include "ProgramFixture.h"

#include "CommandLine.h"
#include "UnattendedRun.h"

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

} // namespace
