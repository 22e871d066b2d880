// The program's options: what an unattended run does, parsed before the toolkit starts.
#pragma once

#include "BenchmarkCase.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

enum class ReportFormat { Text, Json, Csv };

struct Options {
    bool help = false;
    bool version = false;
    bool start = false;
    bool opaque = false;
    bool validate = false;
    bool listCases = false;
    bool countPresented = false;
    std::optional<SpriteSize> sprite;
    std::optional<double> seconds;
    std::optional<std::int64_t> frames;
    // Frames sent to the window system together; 1 sends each frame as it ends.
    int batch = 1;
    std::optional<std::string> pictures;
    std::optional<ReportFormat> report;
    std::optional<std::string> reportFile;
    // The cases to run one after another (--cases, --suite); none for a single run.
    std::optional<std::vector<BenchmarkCase>> cases;
    // Runs of each case, the cases' runs interleaved.
    int repeat = 1;
    // Animation before each run's timed part.
    double warmUpSeconds = kDefaultWarmUpSeconds;

    // A case's timed part when neither --seconds nor --frames is given.
    static constexpr double kDefaultCaseSeconds = 5;
    static constexpr double kDefaultWarmUpSeconds = 0.5;

    // A run that measures and reports: it ends by itself or reports what it saw, and a failure ends it
    // with a report instead of a message box.
    bool Reports() const
    {
        return start || seconds || frames || report || reportFile || validate || cases || countPresented;
    }
    // Any option of the program's own; without one the program is the plain interactive one.
    bool Any() const { return Reports() || opaque || sprite || pictures || batch != 1; }
};

struct CommandLine {
    Options options;
    // The program's name first, then the toolkit's own options in their order, untouched.
    std::vector<std::string> toolkitArguments;
    // Empty when the command line is good; else one line naming the offending argument.
    std::string error;
};

CommandLine ParseCommandLine(std::span<const char* const> arguments);

// One of the program's options as the parser, --help and the manual know it.
struct OptionDescription {
    std::string_view name;      // "--frames"
    std::string_view shortName; // "-h", or empty
    std::string_view valueName; // "N", empty for a switch
    std::string_view range;     // the values it takes, as a bad value is told: "a whole number of at least 1"
    std::string_view help;
};

// The options in the order --help lists them.
std::vector<OptionDescription> ProgramOptionDescriptions();

// The usage text of --help, each option with the values it takes, in 80 columns.
std::string UsageText();
