// The parser: a table of good command lines with what they set, and of bad ones with the line they give.
#include "CommandLine.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

CommandLine Parse(std::vector<const char*> arguments)
{
    arguments.insert(arguments.begin(), "framolux");
    return ParseCommandLine(arguments);
}

struct GoodCase {
    const char* name;
    std::vector<const char*> arguments;
    std::function<bool(const Options&)> holds;
    std::vector<std::string> toolkit; // after the program's name
};

TEST(CommandLine, GoodCommandLines)
{
    const GoodCase cases[] = {
        {"nothing: the plain program", {}, [](const Options& o) { return !o.Any() && !o.help && !o.version && o.batch == 1; }, {}},
        {"help", {"--help"}, [](const Options& o) { return o.help && !o.Any(); }, {}},
        {"version", {"--version"}, [](const Options& o) { return o.version; }, {}},
        {"start and frames", {"--start", "--frames", "500"},
         [](const Options& o) { return o.start && o.frames == 500 && o.Reports(); }, {}},
        {"value after an equals sign", {"--frames=7", "--seconds=2.5"},
         [](const Options& o) { return o.frames == 7 && o.seconds == 2.5; }, {}},
        {"each sprite size", {"--sprite", "small"}, [](const Options& o) { return o.sprite == SpriteSize::Small; }, {}},
        {"large sprite", {"--sprite=large"}, [](const Options& o) { return o.sprite == SpriteSize::Large; }, {}},
        {"opaque alone is interactive", {"--opaque"}, [](const Options& o) { return o.opaque && o.Any() && !o.Reports(); }, {}},
        {"the last of a repeated option wins", {"--report", "csv", "--report", "json"},
         [](const Options& o) { return o.report == ReportFormat::Json; }, {}},
        {"report file and pictures", {"--report-file", "out.json", "--pictures", "/tmp/p"},
         [](const Options& o) { return o.reportFile == "out.json" && o.pictures == "/tmp/p" && o.Reports(); }, {}},
        {"batch alone is interactive, and 1 unless given", {"--batch", "16"},
         [](const Options& o) { return o.batch == 16 && o.Any() && !o.Reports(); }, {}},
        {"largest batch", {"--batch=1000"}, [](const Options& o) { return o.batch == 1000; }, {}},
        {"validate reports", {"--validate"}, [](const Options& o) { return o.validate && o.Reports(); }, {}},
        {"smallest seconds", {"--seconds", "0.001"}, [](const Options& o) { return o.seconds == 0.001; }, {}},
        {"toolkit options pass through in order with their values",
         {"-platform", "offscreen", "--start", "-display", ":3", "-reverse", "-style=fusion"},
         [](const Options& o) { return o.start; },
         {"-platform", "offscreen", "-display", ":3", "-reverse", "-style=fusion"}},
        {"a toolkit option with two dashes", {"--platform", "xcb"}, [](const Options& o) { return !o.Any(); },
         {"--platform", "xcb"}},
        {"a toolkit value that looks like an option is the toolkit's", {"-qwindowtitle", "--start"},
         [](const Options& o) { return !o.start; }, {"-qwindowtitle", "--start"}},
    };
    for (const GoodCase& c : cases) {
        const CommandLine line = Parse(c.arguments);
        EXPECT_EQ(line.error, "") << c.name;
        EXPECT_TRUE(c.holds(line.options)) << c.name;
        std::vector<std::string> toolkit{"framolux"};
        toolkit.insert(toolkit.end(), c.toolkit.begin(), c.toolkit.end());
        EXPECT_EQ(line.toolkitArguments, toolkit) << c.name;
    }
}

struct BadCase {
    const char* name;
    std::vector<const char*> arguments;
    const char* error;
};

TEST(CommandLine, BadCommandLinesNameTheOffender)
{
    const BadCase cases[] = {
        {"unknown long option", {"--fast"}, "unknown option '--fast'"},
        {"unknown short option", {"-x"}, "unknown option '-x'"},
        {"unknown option with a value", {"--speed=9"}, "unknown option '--speed'"},
        {"a word", {"start"}, "unexpected argument 'start'"},
        {"a lone dash", {"-"}, "unexpected argument '-'"},
        {"missing value", {"--frames"}, "option '--frames' needs a value (N)"},
        {"missing toolkit value", {"-platform"}, "option '-platform' needs a value"},
        {"a switch given a value", {"--start=yes"}, "option '--start' takes no value"},
        {"zero frames", {"--frames", "0"}, "bad value '0' for --frames: a whole number of at least 1"},
        {"negative frames", {"--frames", "-5"}, "bad value '-5' for --frames: a whole number of at least 1"},
        {"frames with a tail", {"--frames", "10x"}, "bad value '10x' for --frames: a whole number of at least 1"},
        {"frames beyond 64 bits", {"--frames", "99999999999999999999"},
         "bad value '99999999999999999999' for --frames: a whole number of at least 1"},
        {"zero seconds", {"--seconds", "0"}, "bad value '0' for --seconds: a number of seconds from 0.001 to 2147483"},
        {"seconds not a number", {"--seconds", "nan"},
         "bad value 'nan' for --seconds: a number of seconds from 0.001 to 2147483"},
        {"seconds beyond the timer", {"--seconds", "2147484"},
         "bad value '2147484' for --seconds: a number of seconds from 0.001 to 2147483"},
        {"zero batch", {"--batch", "0"}, "bad value '0' for --batch: a whole number from 1 to 1000"},
        {"batch beyond the largest", {"--batch", "1001"}, "bad value '1001' for --batch: a whole number from 1 to 1000"},
        {"unknown sprite", {"--sprite", "huge"}, "bad value 'huge' for --sprite: small, normal or large"},
        {"sprite names are exact", {"--sprite", "Small"}, "bad value 'Small' for --sprite: small, normal or large"},
        {"unknown format", {"--report", "xml"}, "bad value 'xml' for --report: text, json or csv"},
        {"empty report file", {"--report-file="}, "bad value '' for --report-file: a path"},
        {"the first offender stops the parse", {"--bogus", "--frames", "0"}, "unknown option '--bogus'"},
    };
    for (const BadCase& c : cases)
        EXPECT_EQ(Parse(c.arguments).error, c.error) << c.name;
}

} // namespace
