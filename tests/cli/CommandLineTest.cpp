// The parser: a table of good command lines with what they set, and of bad ones with the line they give.
#include "CommandLine.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Puts a program name in front as argv[0], so the rows list only what a user types. The vector
// comes by value, which leaves the row's own arguments unchanged.
CommandLine Parse(std::vector<const char*> arguments)
{
    arguments.insert(arguments.begin(), "framolux");
    return ParseCommandLine(arguments);
}

// One command line that must parse without error. holds looks at just the options the row is
// about; toolkit lists the arguments the parser must hand on, and when it is empty, nothing but
// the program's name may be left over.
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
        {"help, short", {"-h"}, [](const Options& o) { return o.help && !o.Any(); }, {}},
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
        {"cases in the order given, one twice, unattended, a warm-up and one run each unless given",
         {"--cases", "large-opaque,small-keyed,large-opaque"},
         [](const Options& o) {
             // The second member tells whether the sprite is keyed: "large-opaque" gives {Large,
             // false}. Comparing the optional with a vector is false when it is empty, so no
             // separate check is needed.
             return o.cases == std::vector<BenchmarkCase>{{SpriteSize::Large, false}, {SpriteSize::Small, true},
                                                          {SpriteSize::Large, false}} &&
                    o.Reports() && o.repeat == 1 && o.warmUpSeconds == Options::kDefaultWarmUpSeconds;
         },
         {}},
        {"the suite is all six, small to large, keyed before opaque", {"--suite", "--repeat=3", "--warm-up", "0"},
         [](const Options& o) {
             // Tests o.cases before it is dereferenced. Six are three sizes, each keyed and
             // opaque; the first two entries and the last pin the order without listing them all.
             return o.cases && o.cases->size() == 6 && o.cases->front() == BenchmarkCase{SpriteSize::Small, true} &&
                    (*o.cases)[1] == BenchmarkCase{SpriteSize::Small, false} &&
                    o.cases->back() == BenchmarkCase{SpriteSize::Large, false} && o.repeat == 3 &&
                    o.warmUpSeconds == 0;
         },
         {}},
        {"the suite takes the per-case end and the counting", {"--suite", "--frames", "500", "--count-presented"},
         [](const Options& o) { return o.cases && o.frames == 500 && o.countPresented; }, {}},
        {"counting presented frames alone is an unattended run", {"--count-presented"},
         [](const Options& o) { return o.countPresented && o.Reports() && !o.cases; }, {}},
        {"listing the cases", {"--list-cases"}, [](const Options& o) { return o.listCases && !o.Reports(); }, {}},
        {"largest repeat and warm-up", {"--suite", "--repeat", "1000", "--warm-up", "60"},
         [](const Options& o) { return o.repeat == 1000 && o.warmUpSeconds == 60; }, {}},
    };
    for (const GoodCase& c : cases) {
        const CommandLine line = Parse(c.arguments);
        EXPECT_EQ(line.error, "") << c.name;
        EXPECT_TRUE(c.holds(line.options)) << c.name;
        // The parser keeps the program's name at the front of the toolkit's arguments, so it is
        // added to what the row expects. The comparison covers order too: -platform offscreen
        // before -display :3, with --start taken out from between them.
        std::vector<std::string> toolkit{"framolux"};
        toolkit.insert(toolkit.end(), c.toolkit.begin(), c.toolkit.end());
        EXPECT_EQ(line.toolkitArguments, toolkit) << c.name;
    }
}

// One command line that must be refused, with its complete message, so a reworded message has to
// be changed here too.
struct BadCase {
    const char* name;
    std::vector<const char*> arguments;
    const char* error;
};

TEST(CommandLine, BadCommandLinesNameTheOffender)
{
    // Ranges are tried just outside their ends, such as 0 and 1001 for 1 to 1000. Twenty nines
    // exceed the largest unsigned 64-bit number, 18446744073709551615, so the overflow must be
    // noticed and not wrapped. In the row with two offenders only the first may be named.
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
        {"the short help takes no value", {"-h=1"}, "option '-h' takes no value"},
        {"an unknown case", {"--cases", "normal-keyed,huge-keyed"},
         "bad value 'normal-keyed,huge-keyed' for --cases: case names joined by commas, as --list-cases shows them"},
        {"an empty name between commas", {"--cases", "small-keyed,,large-opaque"},
         "bad value 'small-keyed,,large-opaque' for --cases: case names joined by commas, as --list-cases shows them"},
        {"no case", {"--cases="}, "bad value '' for --cases: case names joined by commas, as --list-cases shows them"},
        {"zero repeats", {"--suite", "--repeat", "0"}, "bad value '0' for --repeat: a whole number from 1 to 1000"},
        {"repeats beyond the most", {"--suite", "--repeat", "1001"},
         "bad value '1001' for --repeat: a whole number from 1 to 1000"},
        {"a negative warm-up", {"--suite", "--warm-up", "-1"},
         "bad value '-1' for --warm-up: a number of seconds from 0 to 60"},
        {"a suite with a sprite of its own", {"--suite", "--sprite", "large"},
         "--cases and --suite choose the sprite and its key themselves: leave out --sprite and --opaque"},
        {"cases with the key switched off", {"--opaque", "--cases", "small-keyed"},
         "--cases and --suite choose the sprite and its key themselves: leave out --sprite and --opaque"},
        {"repeats without cases", {"--start", "--repeat", "3"}, "--repeat repeats cases: give --cases or --suite with it"},
        {"a warm-up without cases", {"--start", "--warm-up", "1"},
         "--warm-up comes before each case's timed part: give --cases or --suite with it"},
    };
    for (const BadCase& c : cases)
        EXPECT_EQ(Parse(c.arguments).error, c.error) << c.name;
}

TEST(CommandLine, HelpFitsEightyColumnsAndGivesEachRange)
{
    const std::string usage = UsageText();
    std::istringstream lines(usage);
    for (std::string line; std::getline(lines, line);)
        EXPECT_LE(line.size(), 80u) << line;
    // A range may be wrapped across lines: compare with the blanks run together.
    std::string flowing;
    // Turns each run of blanks and newlines into one blank and drops those at the start: "N: a
    // whole", a newline, six blanks and "number" become "N: a whole number". Without it a wrapped
    // range would not be found by the search below.
    for (const char c : usage)
        if (c != ' ' && c != '\n')
            flowing += c;
        else if (!flowing.empty() && flowing.back() != ' ')
            flowing += ' ';
    for (const OptionDescription& option : ProgramOptionDescriptions()) {
        if (!option.range.empty()) {
            // The value's name is searched together with the range, so a range printed under
            // another value's name does not count.
            EXPECT_NE(flowing.find(std::string(option.valueName) + ": " + std::string(option.range)), std::string::npos)
                << option.name;
        }
    }
}

// The manual's OPTIONS section as plain text: for each option heading (the line after .TP), the option's
// name, its value's name and the paragraph below it. Font requests lose their quotes; .BR and .BI join
// their arguments, .B and .I separate them by blanks.
struct ManualOption {
    std::string heading;
    std::string valueName;
    // Each text line with a blank behind it, so that a phrase wrapped between two lines can be
    // found as one string.
    std::string paragraph;
};

// Reduces one manual line to the text a reader sees. Escapes go first, since they can occur in
// plain lines and in a request's arguments alike; then a line that does not start with a dot is
// done, and a request loses its name and its quotes.
std::string PlainTroff(std::string line)
{
    // "\-" is a minus sign: the backslash goes.
    for (std::size_t at; (at = line.find("\\-")) != std::string::npos;)
        line.erase(at, 1);
    for (const char* font : {"\\fI", "\\fB", "\\fR", "\\fP"})
        for (std::size_t at; (at = line.find(font)) != std::string::npos;)
            line.erase(at, 3);
    if (line.empty() || line[0] != '.')
        return line;
    // A request without arguments has no blank: the name then runs to the end of the line, the
    // loop below starts at line.size() and the result is empty.
    const std::size_t space = line.find(' ');
    const std::string request = line.substr(1, space == std::string::npos ? std::string::npos : space - 1);
    // Two-letter requests such as .BI set their arguments side by side, others keep a blank
    // between them. For .BI "--frames " n the quoted blank stays and the one before n is dropped,
    // which gives "--frames n"; .B a b gives "a b".
    const bool joined = request.size() == 2;
    std::string text;
    bool quoted = false;
    for (std::size_t i = space == std::string::npos ? line.size() : space + 1; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '"')
            quoted = !quoted;
        else if (c == ' ' && !quoted) {
            if (!joined)
                text += ' ';
        } else
            text += c;
    }
    return text;
}

// Walks the manual with three pieces of state: whether the OPTIONS section is open, whether the
// next line is a heading, and the option that collects text. The map is keyed by the long name. A
// manual that cannot be opened gives an empty map, which the caller has to check.
std::map<std::string, ManualOption> ManualOptions()
{
    std::ifstream manual(FRAMOLUX_MANUAL);
    std::map<std::string, ManualOption> options;
    bool inOptions = false, heading = false;
    // Points into the map. This holds while options are added, because inserting into a std::map
    // does not move the entries it already has.
    ManualOption* current = nullptr;
    for (std::string line; std::getline(manual, line);) {
        if (line.starts_with(".SH")) {
            inOptions = line == ".SH OPTIONS";
            current = nullptr;
            continue;
        }
        if (!inOptions)
            continue;
        if (line == ".TP") {
            heading = true;
            continue;
        }
        // Text after a .PP belongs to the section, not to the option above it, until the next .TP.
        if (line == ".PP") {
            current = nullptr;
            continue;
        }
        const std::string text = PlainTroff(line);
        if (heading) {
            heading = false;
            // "-h, --help" or "--frames n": the long name, then the value's.
            std::istringstream words(text);
            // For "-h, --help" the word "-h," is passed over, as it lacks two dashes and name is
            // still empty; "--help" becomes the name and value stays empty. For "--frames n" the
            // name is "--frames" and the value "n".
            std::string word, name, value;
            while (words >> word)
                if (word.starts_with("--"))
                    name = word;
                else if (!name.empty() && value.empty())
                    value = word;
            // A heading without a long name is filed under the empty name. A name that comes twice
            // keeps one entry: the heading and value are replaced, the paragraph goes on growing.
            current = &options[name];
            current->heading = text;
            current->valueName = value;
            continue;
        }
        if (current != nullptr)
            current->paragraph += text + " ";
    }
    return options;
}

// Lets the manual write a value's name in small letters, n for the table's N. The cast is needed
// because toupper is undefined for most negative char values.
std::string Upper(std::string text)
{
    for (char& c : text)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

TEST(CommandLine, TheManualDescribesTheOptionsOfTheTable)
{
    // A list to strike options from: each one found is erased, so what remains at the end is in
    // the manual but not in the table. That checks both directions in one pass.
    std::map<std::string, ManualOption> manual = ManualOptions();
    ASSERT_FALSE(manual.empty()) << "no options read from " << FRAMOLUX_MANUAL;
    for (const OptionDescription& option : ProgramOptionDescriptions()) {
        const auto found = manual.find(std::string(option.name));
        if (found == manual.end()) {
            ADD_FAILURE() << option.name << " is not in the manual's OPTIONS";
            continue;
        }
        EXPECT_EQ(Upper(found->second.valueName), option.valueName) << option.name;
        if (!option.range.empty()) {
            EXPECT_NE(found->second.paragraph.find(std::string(option.range)), std::string::npos)
                << option.name << ": the manual does not give the range \"" << option.range << "\" in\n"
                << found->second.paragraph;
        }
        if (!option.shortName.empty()) {
            // The comma matters: "-h" alone would also be found inside "--help".
            EXPECT_NE(found->second.heading.find(std::string(option.shortName) + ","), std::string::npos)
                << option.name << ": the manual's heading \"" << found->second.heading << "\" lacks "
                << option.shortName;
        }
        // Comes last, because erasing invalidates found.
        manual.erase(found);
    }
    for (const auto& [name, unknown] : manual)
        ADD_FAILURE() << "the manual describes " << name << ", which the program does not have";
}

// The README's table of options, a row each: the options named in the row's first cell.
std::set<std::string> ReadmeOptions()
{
    std::ifstream readme(FRAMOLUX_README);
    std::set<std::string> options;
    for (std::string line; std::getline(readme, line);) {
        if (!line.starts_with("| `--"))
            continue;
        // The text between the row's first two bars. With no second bar find returns npos, and
        // substr takes the rest of the line.
        const std::string cell = line.substr(1, line.find('|', 1) - 1);
        // A cell may name several options, each opening with a backquote and two dashes. The name
        // runs to the next blank or backquote, so a value's name behind it is left out: a cell
        // with --frames N gives "--frames".
        for (std::size_t at = 0; (at = cell.find("`--", at)) != std::string::npos;) {
            const std::size_t end = cell.find_first_of(" `", at + 1);
            options.insert(cell.substr(at + 1, end - at - 1));
            at = end;
        }
    }
    return options;
}

// The README lists every option once more, for users: the same options as the table.
TEST(CommandLine, TheReadmeListsTheOptionsOfTheTable)
{
    std::set<std::string> readme = ReadmeOptions();
    ASSERT_FALSE(readme.empty()) << "no options read from " << FRAMOLUX_README;
    // erase returns how many entries it removed, so 0 means the README lacks the option; those it
    // has are struck off, and the loop below reports what is left.
    for (const OptionDescription& option : ProgramOptionDescriptions())
        if (readme.erase(std::string(option.name)) == 0)
            ADD_FAILURE() << option.name << " is not in the README's table of options";
    for (const std::string& unknown : readme)
        ADD_FAILURE() << "the README lists " << unknown << ", which the program does not have";
}

} // namespace
