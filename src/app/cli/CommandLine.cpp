// The options table and the parser: an option is one row; the toolkit's own options pass through.
#include "CommandLine.h"

#include "ErrorLine.h"

#include <array>
#include <charconv>
#include <limits>
#include <sstream>
#include <string_view>
#include <type_traits>

namespace {

// False where the value is not one the option takes.
using Apply = bool (*)(Options& options, std::string_view value);

// A row serves the parser and the help text alike: the description's names are what the parser
// matches, and an empty valueName marks a switch, whose apply gets an empty value.
struct ProgramOption {
    OptionDescription description;
    Apply apply;
};

// The whole text is the number, with nothing before or after it.
template <typename Number>
bool ParseNumber(std::string_view text, Number& number)
{
    // from_chars skips no leading blanks, takes no plus sign and ignores the locale. "12x" parses
    // as 12 but stops before the x, so the end test refuses it; a number too large for the type
    // comes back as an error.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    return error == std::errc{} && end == text.data() + text.size();
}

// A number option's least and greatest values; each row's range text says them.
template <typename Number>
struct Bounds {
    // Both ends are inclusive.
    Number least;
    Number most;
};

// The deadline is a timer of whole milliseconds that the toolkit holds as a signed 32-bit count.
constexpr Bounds<double> kSecondsBounds{0.001, std::numeric_limits<std::int32_t>::max() / 1000.0};
// The upper bound is the type's own, since ParseNumber already refuses what does not fit; only the
// lower one turns values away.
constexpr Bounds<std::int64_t> kFramesBounds{1, std::numeric_limits<std::int64_t>::max()};
constexpr Bounds<int> kBatchBounds{1, 1000};
constexpr Bounds<int> kRepeatBounds{1, 1000};
constexpr Bounds<double> kWarmUpBounds{0, 60};

// The value as a number within the bounds, into the option's member.
template <auto Member, const auto& bounds>
bool SetNumber(Options& options, std::string_view value)
{
    // The type comes from the bounds and not from the member, because the member may be an
    // optional, which from_chars cannot fill.
    std::remove_cvref_t<decltype(bounds.least)> number{};
    // Asked this way round, a NaN fails the test as the infinities do.
    if (!ParseNumber(value, number) || !(number >= bounds.least && number <= bounds.most))
        return false;
    // Reached only after both tests, so a refused value leaves the member as it was. Where the
    // member is an optional, this also marks the option as given.
    options.*Member = number;
    return true;
}

// The instantiation has a name so that ParseCommandLine can recognise the --warm-up row by
// comparing function pointers; the row and that comparison must keep using the same one.
constexpr Apply ApplyWarmUp = SetNumber<&Options::warmUpSeconds, kWarmUpBounds>;

bool ApplyCases(Options& options, std::string_view value)
{
    // Shares its member with SetSuite, so of --cases and --suite the later one on the command line
    // replaces the earlier one's list. A bad list leaves the member empty, and the parse ends
    // there with an error.
    options.cases = ParseCaseList(value);
    return options.cases.has_value();
}

bool SetSuite(Options& options, std::string_view)
{
    options.cases = AllCases();
    return true;
}

bool ApplySprite(Options& options, std::string_view value)
{
    // The comparison is exact, so "Small" is refused. The names come from SpriteSizeName, which
    // keeps the parser in step with the other users of those names.
    for (const SpriteSize size : kSpriteSizes)
        if (value == SpriteSizeName(size)) {
            options.sprite = size;
            return true;
        }
    return false;
}

bool ApplyReport(Options& options, std::string_view value)
{
    // These names are repeated in the --report row's range text, which has to change with them.
    constexpr std::array<std::pair<std::string_view, ReportFormat>, 3> formats{
        {{"text", ReportFormat::Text}, {"json", ReportFormat::Json}, {"csv", ReportFormat::Csv}}};
    for (const auto& [name, format] : formats)
        if (value == name) {
            options.report = format;
            return true;
        }
    return false;
}

// One instantiation per switch: the member pointer is a template argument, so each is a plain
// function that fits Apply. The value is ignored, as the parser refuses one for a switch before
// calling this.
template <bool Options::*Flag>
bool SetFlag(Options& options, std::string_view)
{
    options.*Flag = true;
    return true;
}

template <std::optional<std::string> Options::*Path>
bool SetPath(Options& options, std::string_view value)
{
    // An empty path can arrive as "--pictures=" or as an empty argument; refusing it here means
    // that a path which is set has at least one character.
    if (value.empty())
        return false;
    options.*Path = std::string(value);
    return true;
}

// The order here is the order of --help. A row with an empty value name needs a setter that
// ignores its value and succeeds, because the parser does not look at a switch's result. The range
// texts are written by hand and must follow the bounds and names that the setters check.
constexpr std::array kProgramOptions{
    ProgramOption{{"--help", "-h", "", "", "show this help and exit"}, SetFlag<&Options::help>},
    ProgramOption{{"--version", "", "", "", "show the name and version and exit"}, SetFlag<&Options::version>},
    ProgramOption{{"--start", "", "", "", "start the animation once the window shows, as a click would"},
                  SetFlag<&Options::start>},
    ProgramOption{{"--sprite", "", "SIZE", "small, normal or large",
                   "choose the sprite once the window shows, as the menu chooses it, which starts the animation"},
                  ApplySprite},
    ProgramOption{{"--opaque", "", "", "", "transparency off, as the menu item switches it"},
                  SetFlag<&Options::opaque>},
    ProgramOption{{"--seconds", "", "S", "a number of seconds from 0.001 to 2147483",
                   "end the run S seconds after the window shows, as Return would"},
                  SetNumber<&Options::seconds, kSecondsBounds>},
    ProgramOption{{"--frames", "", "N", "a whole number of at least 1", "end the run after N frames, as Return would"},
                  SetNumber<&Options::frames, kFramesBounds>},
    ProgramOption{{"--batch", "", "N", "a whole number from 1 to 1000",
                   "send the frames to the window system N at a time, and at the latest 1 ms after the first "
                   "unsent one (1, the default, sends each frame as it ends)"},
                  SetNumber<&Options::batch, kBatchBounds>},
    ProgramOption{{"--pictures", "", "DIR", "a path", "read the four pictures from DIR"}, SetPath<&Options::pictures>},
    ProgramOption{{"--report", "", "FORMAT", "text, json or csv", "the results' format (text unless given)"},
                  ApplyReport},
    ProgramOption{{"--report-file", "", "FILE", "a path",
                   "write the results to FILE, replaced whole at the end, instead of the standard output"},
                  SetPath<&Options::reportFile>},
    ProgramOption{{"--validate", "", "", "",
                   "at the end, read the window back and compare it with the expected scene"},
                  SetFlag<&Options::validate>},
    ProgramOption{{"--list-cases", "", "", "", "show the benchmark's cases and exit"}, SetFlag<&Options::listCases>},
    ProgramOption{{"--cases", "", "LIST", "case names joined by commas, as --list-cases shows them",
                   "run these cases one after another in the one window, each chosen through the menu and "
                   "warmed up before its timed part; --seconds or --frames apply to each (5 seconds unless "
                   "given)"},
                  ApplyCases},
    ProgramOption{{"--suite", "", "", "", "run all six cases, as --cases would"}, SetSuite},
    ProgramOption{{"--repeat", "", "N", "a whole number from 1 to 1000",
                   "run each case N times, the cases' runs interleaved (with --cases or --suite)"},
                  SetNumber<&Options::repeat, kRepeatBounds>},
    ProgramOption{{"--warm-up", "", "S", "a number of seconds from 0 to 60",
                   "animate S seconds before each run's timed part (0.5 unless given; with --cases or --suite)"},
                  ApplyWarmUp},
    ProgramOption{{"--count-presented", "", "", "",
                   "count the frames the X server drew into the window, with its DAMAGE extension"},
                  SetFlag<&Options::countPresented>},
};

// The name stands without its dashes. takesValue decides whether the argument after the option
// belongs to it, so a wrong entry would make the parser swallow an option or refuse a value as an
// unexpected argument.
struct ToolkitOption {
    std::string_view name;
    bool takesValue;
};

// The options the toolkit reads from the command line (its application classes and the X11 platform).
constexpr std::array kToolkitOptions{
    ToolkitOption{"platform", true},   ToolkitOption{"platformpluginpath", true}, ToolkitOption{"platformtheme", true},
    ToolkitOption{"plugin", true},     ToolkitOption{"qwindowgeometry", true},    ToolkitOption{"qwindowicon", true},
    ToolkitOption{"qwindowtitle", true}, ToolkitOption{"session", true},          ToolkitOption{"display", true},
    ToolkitOption{"geometry", true},   ToolkitOption{"style", true},              ToolkitOption{"stylesheet", true},
    ToolkitOption{"qmljsdebugger", true}, ToolkitOption{"dialogs", true},         ToolkitOption{"fontengine", true},
    ToolkitOption{"name", true},       ToolkitOption{"title", true},              ToolkitOption{"visual", true},
    ToolkitOption{"reverse", false},   ToolkitOption{"widgetcount", false},       ToolkitOption{"sync", false},
    ToolkitOption{"nograb", false},    ToolkitOption{"dograb", false},
};

const ProgramOption* FindProgramOption(std::string_view name)
{
    for (const ProgramOption& option : kProgramOptions) {
        const OptionDescription& description = option.description;
        // Names are compared with their dashes, so "-help" is not "--help": it falls through to
        // the toolkit's table and ends as an unknown option. The test for an empty short name
        // keeps the rows without one from matching an empty name.
        if (description.name == name || (!description.shortName.empty() && description.shortName == name))
            return &option;
    }
    return nullptr;
}

// Expects the name without dashes or "=value"; null makes the parser report an unknown option.
const ToolkitOption* FindToolkitOption(std::string_view name)
{
    for (const ToolkitOption& option : kToolkitOptions)
        if (option.name == name)
            return &option;
    return nullptr;
}

// Empty when the options go together; else why they do not.
std::string Conflict(const Options& options, bool warmUpGiven)
{
    // The optional tells whether cases were asked for, by either option. The checks run in turn
    // and the first conflict is the one reported.
    if (options.cases && (options.sprite || options.opaque))
        return "--cases and --suite choose the sprite and its key themselves: leave out --sprite and --opaque";
    // The count has no record of being given, so "--repeat 1" without cases passes, being the same
    // as the default.
    if (!options.cases && options.repeat != 1)
        return "--repeat repeats cases: give --cases or --suite with it";
    // The flag is needed because warmUpSeconds always holds a number: an explicit "--warm-up 0.5"
    // looks just like the default.
    if (!options.cases && warmUpGiven)
        return "--warm-up comes before each case's timed part: give --cases or --suite with it";
    return "";
}

// Words of the text, for filling lines.
std::vector<std::string_view> Words(std::string_view text)
{
    // The views point into the text, which must outlive them.
    std::vector<std::string_view> words;
    for (std::size_t at = 0; at < text.size();) {
        // The last word has no space after it, so the search's npos is brought down to the text's
        // end. In "a  b" the ends are 1, 2 and 4: the second equals its start and adds no word,
        // which is how repeated spaces vanish.
        const std::size_t end = std::min(text.find(' ', at), text.size());
        if (end > at)
            words.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return words;
}

} // namespace

// Reads from left to right and stops at the first error. The options before it are already set in
// the result, so a caller has to look at the error before using them.
CommandLine ParseCommandLine(std::span<const char* const> arguments)
{
    CommandLine result;
    // The toolkit's list gets a first entry even when the caller has no program name to pass; the
    // loop below therefore starts at 1.
    result.toolkitArguments.emplace_back(arguments.empty() || arguments[0] == nullptr ? "framolux" : arguments[0]);
    bool warmUpGiven = false;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        // The length is tested first, so an empty argument is never indexed. A lone "-" is refused
        // too, as is any bare word that no option before it has taken as its value.
        if (argument.size() < 2 || argument[0] != '-') {
            result.error = "unexpected argument " + Quoted(argument);
            return result;
        }
        // Only the first equals sign divides: "--pictures=a=b" gives the name "--pictures" and the
        // value "a=b". Without one, substr takes the whole argument as the name.
        const std::size_t equals = argument.find('=');
        const std::string_view name = argument.substr(0, equals);
        const bool inlineValue = equals != std::string_view::npos;
        const bool hasNext = i + 1 < arguments.size();

        if (const ProgramOption* found = FindProgramOption(name)) {
            const OptionDescription& option = found->description;
            if (option.valueName.empty()) {
                if (inlineValue) {
                    result.error = "option " + Quoted(name) + " takes no value";
                    return result;
                }
                found->apply(result.options, {});
                continue;
            }
            if (!inlineValue && !hasNext) {
                result.error = "option " + Quoted(name) + " needs a value (" + std::string(option.valueName) + ")";
                return result;
            }
            // The next argument is taken whatever it looks like, so "--report-file --start" names
            // a file "--start" and does not start the animation. Advancing i keeps the value from
            // being read again as an option.
            const std::string_view value = inlineValue ? argument.substr(equals + 1) : std::string_view(arguments[++i]);
            if (!found->apply(result.options, value)) {
                result.error = "bad value " + Quoted(value) + " for " + std::string(option.name) + ": " +
                               std::string(option.range);
                return result;
            }
            // Noted only for Conflict, and kept once set, whatever options follow.
            warmUpGiven = warmUpGiven || found->apply == ApplyWarmUp;
            continue;
        }

        // The toolkit takes its options with one dash or two; they go to it as they were written.
        const std::string_view bare = name.substr(name[1] == '-' ? 2 : 1);
        // Both "-platform" and "--platform" are looked up as "platform".
        const ToolkitOption* toolkit = FindToolkitOption(bare);
        if (toolkit == nullptr) {
            result.error = "unknown option " + Quoted(name);
            return result;
        }
        // The whole argument goes over, with any "=value" still attached.
        result.toolkitArguments.emplace_back(argument);
        if (toolkit->takesValue && !inlineValue) {
            if (!hasNext) {
                result.error = "option " + Quoted(name) + " needs a value";
                return result;
            }
            // Without taking the value along, the next round would refuse the "xcb" of "-platform
            // xcb" as an unexpected argument.
            result.toolkitArguments.emplace_back(arguments[++i]);
        }
    }
    // Checked after the last argument, so that "--opaque --suite" and "--suite --opaque" fail
    // alike.
    result.error = Conflict(result.options, warmUpGiven);
    return result;
}

std::vector<OptionDescription> ProgramOptionDescriptions()
{
    std::vector<OptionDescription> descriptions;
    // The copies hold views of string literals, so they stay valid for the whole run.
    for (const ProgramOption& option : kProgramOptions)
        descriptions.push_back(option.description);
    return descriptions;
}

std::string UsageText()
{
    constexpr std::size_t kColumns = 80, kHelpColumn = 24;
    std::ostringstream text;
    text << "Usage: framolux [OPTION]... [TOOLKIT OPTION]...\n"
            "A desktop graphics benchmark: a colour-keyed sprite bounces over a backdrop\n"
            "picture. Without options: a click starts the animation, the caption shows the\n"
            "frames per second, Return ends the program.\n\n";
    for (const ProgramOption& row : kProgramOptions) {
        const OptionDescription& option = row.description;
        std::string line = "  ";
        if (!option.shortName.empty())
            line.append(option.shortName).append(", ");
        line.append(option.name);
        if (!option.valueName.empty())
            line.append(" ").append(option.valueName);
        // The range follows the help after the value's name, as in "end the run after N frames, as
        // Return would; N: a whole number of at least 1".
        std::string help(option.help);
        if (!option.range.empty())
            help.append("; ").append(option.valueName).append(": ").append(option.range);
        // The help fills the lines from its column on; a long option name starts it on the next line.
        if (line.size() + 1 > kHelpColumn) {
            text << line << "\n";
            line.clear();
        }
        // Pads the option's name, or the line just cleared, up to the help column. The test above
        // leaves at least one space between: a name part of 23 characters stays on the line, one
        // of 24 does not.
        line.resize(kHelpColumn, ' ');
        // The padding means that the line's own size cannot tell whether a word is on it yet.
        bool lineEmpty = true;
        for (const std::string_view word : Words(help)) {
            // The 1 is the space before the word: at 70 characters a word of 9 fills the line to
            // exactly 80, and one of 10 wraps. A word too long for any line still goes onto an
            // empty one, so no line is left blank before it.
            if (!lineEmpty && line.size() + 1 + word.size() > kColumns) {
                text << line << "\n";
                line.assign(kHelpColumn, ' ');
                lineEmpty = true;
            }
            if (!lineEmpty)
                line += ' ';
            line.append(word);
            lineEmpty = false;
        }
        // The loop writes a line only when the next word overflows it, so the last one is still
        // held here.
        text << line << "\n";
    }
    // This text bypasses the word filling above; its line breaks are set by hand and need checking
    // against 80 columns after an edit.
    text << "\nThe toolkit's own options, such as -platform NAME and -display DISPLAY, are\n"
            "passed on to it.\n\n"
            "Any of --start, --seconds, --frames, --report, --report-file, --validate,\n"
            "--cases, --suite and --count-presented runs unattended: the results are\n"
            "written at the end, also after a failure, a lost display, or SIGINT, SIGTERM or\n"
            "SIGHUP, which end the run as Return would. They are not written after a bad\n"
            "command line, for a report that cannot go where it is sent, or when the\n"
            "program is killed.\n\n"
            "Exit status: 0 done, 1 failure (a report that could not be written among them),\n"
            "2 bad command line, 3 validation found a difference, 4 validation impossible\n"
            "here, 128+N ended by signal N.\n";
    return text.str();
}
