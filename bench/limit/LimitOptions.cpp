/*
 * Turns the command line into LimitOptions and sizes the ring from them. ParseLimitOptions goes
 * through the arguments once, so a repeated option overwrites its earlier value. Its numbers pass
 * through two strict helpers that throw on bad text. RingSegments has to run first, because
 * PutsPerFence takes the resulting slot count.
 */
#include "LimitOptions.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>
#include <string_view>

namespace {

int PositiveNumber(std::string_view text, std::string_view what)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // std::from_chars skips no white space and takes no plus sign, and the end check refuses
    // leftovers, so "8x", "+8" and an empty text all throw, as does a number too large for int.
    if (error != std::errc{} || end != text.data() + text.size() || value <= 0)
        throw std::invalid_argument(std::string(what) + " is not a positive number: " + std::string(text));
    return value;
}

double PositiveSeconds(std::string_view text)
{
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Negated so that NaN, for which every comparison is false, is refused too; the upper bound
    // also keeps infinity out.
    if (error != std::errc{} || end != text.data() + text.size() || !(value > 0) || value > 1e6)
        throw std::invalid_argument("--seconds is not a number of seconds above 0: " + std::string(text));
    return value;
}

} // namespace

LimitOptions ParseLimitOptions(std::span<const char* const> arguments)
{
    LimitOptions options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        // Moves the loop's own i on, so the value is not read again as an option. Whatever follows
        // is taken: "--sprite --sync" names a file "--sync".
        const auto value = [&]() -> std::string_view {
            if (i + 1 == arguments.size())
                throw std::invalid_argument(std::string(argument) + " needs a value");
            return arguments[++i];
        };
        if (argument == "--sprite") {
            options.sprite = value();
        } else if (argument == "--opaque") {
            options.opaque = true;
        } else if (argument == "--sync") {
            options.sync = true;
        } else if (argument == "--batch") {
            options.batch = PositiveNumber(value(), "--batch");
        } else if (argument == "--segments") {
            options.segments = PositiveNumber(value(), "--segments");
            if (options.segments < 2)
                throw std::invalid_argument("--segments needs at least 2 to overlap frames");
        } else if (argument == "--fence-every") {
            options.fenceEvery = PositiveNumber(value(), "--fence-every");
        } else if (argument == "--menu-bar") {
            options.menuBar = PositiveNumber(value(), "--menu-bar");
        } else if (argument == "--start") {
            options.start = true;
        } else if (argument == "--seconds") {
            options.seconds = PositiveSeconds(value());
        } else if (argument == "--size") {
            const std::string_view size = value();
            const std::size_t cross = size.find('x');
            if (cross == std::string_view::npos)
                throw std::invalid_argument("--size wants WIDTHxHEIGHT: " + std::string(size));
            // "640x480" splits at index 3; a second x stays in the height's text and is refused
            // there.
            options.width = PositiveNumber(size.substr(0, cross), "--size width");
            options.height = PositiveNumber(size.substr(cross + 1), "--size height");
        } else {
            throw std::invalid_argument("unknown argument: " + std::string(argument));
        }
    }
    return options;
}

int RingSegments(const LimitOptions& options, std::size_t slotBytes)
{
    if (options.sync)
        return 1;
    if (options.segments > 0)
        return options.segments;
    // Slots of 1 MiB fit 24 times and, with batch 1, stay 24; slots of 16 MiB fit once and are
    // raised to 2. The cap keeps the quotient within int.
    const auto fitting = int(std::min<std::size_t>(kRingBytes / std::max<std::size_t>(slotBytes, 1), 1 << 20));
    return std::clamp(fitting, 2, std::max(kDefaultSegments, 2 * options.batch));
}

int PutsPerFence(const LimitOptions& options, int slots)
{
    // By default 32 slots get a fence every 8 puts, and 3 slots one after every put. More than
    // slots would make PutLedger throw.
    return std::min(options.fenceEvery > 0 ? options.fenceEvery : std::max(slots / 4, 1), slots);
}
