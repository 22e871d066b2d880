// The options table and the parser: an option is one row; the toolkit's own options pass through.
#include "CommandLine.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <sstream>
#include <string_view>

namespace {

// An empty result is success; otherwise the reason the value is bad.
using Apply = std::string (*)(Options& options, std::string_view value);

struct ProgramOption {
    std::string_view name;
    std::string_view valueName; // empty for a switch
    std::string_view help;
    Apply apply;
};

// The whole text is the number, with nothing before or after it.
template <typename Number>
bool ParseNumber(std::string_view text, Number& number)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    return error == std::errc{} && end == text.data() + text.size();
}

std::string ApplySeconds(Options& options, std::string_view value)
{
    // The deadline is a timer of whole milliseconds that the toolkit holds as a signed 32-bit count.
    constexpr double longest = std::numeric_limits<std::int32_t>::max() / 1000.0;
    double seconds = 0;
    if (!ParseNumber(value, seconds) || !std::isfinite(seconds) || seconds < 0.001 || seconds > longest)
        return "a number of seconds from 0.001 to 2147483";
    options.seconds = seconds;
    return {};
}

std::string ApplyFrames(Options& options, std::string_view value)
{
    std::int64_t frames = 0;
    if (!ParseNumber(value, frames) || frames < 1)
        return "a whole number of at least 1";
    options.frames = frames;
    return {};
}

std::string ApplyBatch(Options& options, std::string_view value)
{
    constexpr int most = 1000;
    int batch = 0;
    if (!ParseNumber(value, batch) || batch < 1 || batch > most)
        return "a whole number from 1 to 1000";
    options.batch = batch;
    return {};
}

std::string ApplySprite(Options& options, std::string_view value)
{
    for (const SpriteSize size : {SpriteSize::Small, SpriteSize::Normal, SpriteSize::Large})
        if (value == SpriteSizeName(size)) {
            options.sprite = size;
            return {};
        }
    return "small, normal or large";
}

std::string ApplyReport(Options& options, std::string_view value)
{
    constexpr std::array<std::pair<std::string_view, ReportFormat>, 3> formats{
        {{"text", ReportFormat::Text}, {"json", ReportFormat::Json}, {"csv", ReportFormat::Csv}}};
    for (const auto& [name, format] : formats)
        if (value == name) {
            options.report = format;
            return {};
        }
    return "text, json or csv";
}

template <bool Options::*Flag>
std::string SetFlag(Options& options, std::string_view)
{
    options.*Flag = true;
    return {};
}

template <std::optional<std::string> Options::*Path>
std::string SetPath(Options& options, std::string_view value)
{
    if (value.empty())
        return "a path";
    options.*Path = std::string(value);
    return {};
}

constexpr std::array kProgramOptions{
    ProgramOption{"--help", "", "show this help and exit",
                  SetFlag<&Options::help>},
    ProgramOption{"--version", "", "show the name and version and exit",
                  SetFlag<&Options::version>},
    ProgramOption{"--start", "", "start the animation once the window shows, as a click would",
                  SetFlag<&Options::start>},
    ProgramOption{"--sprite", "SIZE", "small, normal or large: chosen as the menu chooses it, which starts the animation",
                  ApplySprite},
    ProgramOption{"--opaque", "", "transparency off, as the menu item switches it",
                  SetFlag<&Options::opaque>},
    ProgramOption{"--seconds", "S", "end the run S seconds after the window shows, as Return would", ApplySeconds},
    ProgramOption{"--frames", "N", "end the run after N frames, as Return would", ApplyFrames},
    ProgramOption{"--batch", "N", "send the frames to the window system N at a time, and at the latest 1 ms after the "
                                  "first unsent one (input is read at least every 1 ms)", ApplyBatch},
    ProgramOption{"--pictures", "DIR", "read the four pictures from DIR",
                  SetPath<&Options::pictures>},
    ProgramOption{"--report", "FORMAT", "text, json or csv: the results' format (text unless given)", ApplyReport},
    ProgramOption{"--report-file", "FILE", "write the results to FILE instead of the standard output",
                  SetPath<&Options::reportFile>},
    ProgramOption{"--validate", "", "at the end, read the window back and compare it with the expected scene",
                  SetFlag<&Options::validate>},
};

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
    for (const ProgramOption& option : kProgramOptions)
        if (option.name == name)
            return &option;
    return nullptr;
}

const ToolkitOption* FindToolkitOption(std::string_view name)
{
    for (const ToolkitOption& option : kToolkitOptions)
        if (option.name == name)
            return &option;
    return nullptr;
}

// Appended piece by piece: GCC 12 at -O3 takes "'" + std::string(...) for an overlapping copy
// (-Wrestrict, a false alarm that warnings as errors would turn into a failed release build).
std::string Quoted(std::string_view text)
{
    std::string quoted(1, '\'');
    quoted.append(text);
    quoted += '\'';
    return quoted;
}

} // namespace

const char* SpriteSizeName(SpriteSize size)
{
    switch (size) {
    case SpriteSize::Small: return "small";
    case SpriteSize::Normal: return "normal";
    case SpriteSize::Large: return "large";
    }
    return "normal";
}

CommandLine ParseCommandLine(std::span<const char* const> arguments)
{
    CommandLine result;
    result.toolkitArguments.emplace_back(arguments.empty() || arguments[0] == nullptr ? "framolux" : arguments[0]);
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        if (argument.size() < 2 || argument[0] != '-') {
            result.error = "unexpected argument " + Quoted(argument);
            return result;
        }
        const std::size_t equals = argument.find('=');
        const std::string_view name = argument.substr(0, equals);
        const bool inlineValue = equals != std::string_view::npos;
        const bool hasNext = i + 1 < arguments.size();

        if (const ProgramOption* option = FindProgramOption(name)) {
            if (option->valueName.empty()) {
                if (inlineValue) {
                    result.error = "option " + Quoted(name) + " takes no value";
                    return result;
                }
                option->apply(result.options, {});
                continue;
            }
            if (!inlineValue && !hasNext) {
                result.error = "option " + Quoted(name) + " needs a value (" + std::string(option->valueName) + ")";
                return result;
            }
            const std::string_view value = inlineValue ? argument.substr(equals + 1) : std::string_view(arguments[++i]);
            if (const std::string wanted = option->apply(result.options, value); !wanted.empty()) {
                result.error = "bad value " + Quoted(value) + " for " + std::string(name) + ": " + wanted;
                return result;
            }
            continue;
        }

        // The toolkit takes its options with one dash or two; they go to it as they were written.
        const std::string_view bare = name.substr(name[1] == '-' ? 2 : 1);
        const ToolkitOption* toolkit = FindToolkitOption(bare);
        if (toolkit == nullptr) {
            result.error = "unknown option " + Quoted(name);
            return result;
        }
        result.toolkitArguments.emplace_back(argument);
        if (toolkit->takesValue && !inlineValue) {
            if (!hasNext) {
                result.error = "option " + Quoted(name) + " needs a value";
                return result;
            }
            result.toolkitArguments.emplace_back(arguments[++i]);
        }
    }
    return result;
}

std::string UsageText()
{
    std::ostringstream text;
    text << "Usage: framolux [OPTION]... [TOOLKIT OPTION]...\n"
            "A desktop graphics benchmark: a colour-keyed sprite bounces over a backdrop picture.\n"
            "Without options: a click starts the animation, the caption shows the frames per second,\n"
            "Return ends the program.\n\n";
    for (const ProgramOption& option : kProgramOptions) {
        std::string left(option.name);
        if (!option.valueName.empty())
            left.append(" ").append(option.valueName);
        text << "  " << left << std::string(left.size() < 20 ? 20 - left.size() : 1, ' ') << option.help << "\n";
    }
    text << "\nThe toolkit's own options, such as -platform NAME and -display DISPLAY, are passed on to it.\n"
            "Exit status: 0 done, 1 failure, 2 bad command line, 3 validation found a difference,\n"
            "4 validation impossible here.\n";
    return text.str();
}
