// Prints the sprite's motion as the frame loop makes it, from the frame's own rules, for the end-to-end
// tests that read screenshots:
//   sprite_motion path OUTER_WIDTH OUTER_HEIGHT SPRITE_WIDTH SPRITE_HEIGHT FRAMES
//     the sprite's place after 0, 1, ... FRAMES frames of a sweep that starts in the window's corner, as a
//     click starts it: "X Y" a line;
//   sprite_motion partial SPRITE_WIDTH SPRITE_HEIGHT
//     what the window can show of the sprite's old place while a frame restores the strips it uncovers, one
//     after the other, in each of the four directions: "LEFT TOP RIGHT BOTTOM" a line, the columns and rows
//     taken off the sprite's sides, each distinct part once.
#include "BounceAndStrips.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <optional>
#include <string_view>
#include <vector>

namespace {

std::optional<std::int32_t> Number(std::string_view text)
{
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 0)
        return std::nullopt;
    return value;
}

// One axis of the frame loop: bounce, then step; a click puts the sprite in the corner, last moved by -1.
struct Axis {
    std::int32_t position = 0;
    std::int32_t delta = -1;

    void Step(std::int32_t outer, std::int32_t size)
    {
        delta = Bounce(position, delta, outer, size);
        position += delta;
    }
};

void PrintPath(std::int32_t outerWidth, std::int32_t outerHeight, std::int32_t width, std::int32_t height,
               std::int32_t frames)
{
    Axis x, y;
    for (std::int32_t frame = 0;; ++frame) {
        std::printf("%d %d\n", x.position, y.position);
        if (frame == frames)
            break;
        x.Step(outerWidth, width);
        y.Step(outerHeight, height);
    }
}

// The rectangle less a strip along one of its sides; nothing else is left a rectangle.
std::optional<TRect> Less(TRect shown, const TRect& strip)
{
    const bool acrossX = strip.Left <= shown.Left && strip.Right >= shown.Right;
    const bool acrossY = strip.Top <= shown.Top && strip.Bottom >= shown.Bottom;
    if (acrossX && strip.Top <= shown.Top)
        shown.Top = strip.Bottom;
    else if (acrossX && strip.Bottom >= shown.Bottom)
        shown.Bottom = strip.Top;
    else if (acrossY && strip.Left <= shown.Left)
        shown.Left = strip.Right;
    else if (acrossY && strip.Right >= shown.Right)
        shown.Right = strip.Left;
    else
        return std::nullopt;
    return shown;
}

bool PrintPartial(std::int32_t width, std::int32_t height)
{
    std::vector<TRect> printed;
    for (const std::int32_t dx : {1, -1})
        for (const std::int32_t dy : {1, -1}) {
            // Away from the edges, so that every direction is a move of the loop's.
            const TRect old = Rect(1, 1, 1 + width, 1 + height);
            TRect shown = old;
            for (const TRect& strip : UncoveredStrips(old.Left, old.Top, old.Left + dx, old.Top + dy, width, height)) {
                const std::optional<TRect> less = Less(shown, strip);
                if (!less)
                    return false;
                shown = *less;
                const TRect cut = Rect(shown.Left - old.Left, shown.Top - old.Top, old.Right - shown.Right,
                                       old.Bottom - shown.Bottom);
                if (std::find(printed.begin(), printed.end(), cut) != printed.end())
                    continue;
                printed.push_back(cut);
                std::printf("%d %d %d %d\n", cut.Left, cut.Top, cut.Right, cut.Bottom);
            }
        }
    return true;
}

int Usage()
{
    std::fputs("usage: sprite_motion path OUTER_WIDTH OUTER_HEIGHT SPRITE_WIDTH SPRITE_HEIGHT FRAMES\n"
               "       sprite_motion partial SPRITE_WIDTH SPRITE_HEIGHT\n",
               stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::int32_t> numbers;
    for (int i = 2; i < argc; ++i) {
        const std::optional<std::int32_t> number = Number(argv[i]);
        if (!number)
            return Usage();
        numbers.push_back(*number);
    }
    const std::string_view command = argc > 1 ? argv[1] : "";
    if (command == "path" && numbers.size() == 5) {
        PrintPath(numbers[0], numbers[1], numbers[2], numbers[3], numbers[4]);
        return 0;
    }
    if (command == "partial" && numbers.size() == 2) {
        if (PrintPartial(numbers[0], numbers[1]))
            return 0;
        std::fputs("sprite_motion: a strip does not lie along a side of what is left of the sprite\n", stderr);
        return 1;
    }
    return Usage();
}
