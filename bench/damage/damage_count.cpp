// Counts the frames of a window that reach the X server: the damage its pictures cause between two of
// its frame-rate captions, against the frames those captions count.
//
// damage_count WINDOW SECONDS
//   WINDOW   the window whose caption reads "... N FPS ..." ten times a second (decimal or 0x hex id)
//   SECONDS  how long to listen
// Prints: ticks T counted C damaged D per_counted D/C
//
// A frame puts one sprite-sized rectangle and two strips one pixel thin; a damaged frame is a damage
// report of a rectangle more than one pixel in both directions, on the window or any window inside it
// (the program may present through a child window of its own). Counted frames are the captions' figures
// divided by ten (each caption shows ten times the frames of its 100 ms tick), from the caption after the
// first one seen to the last one; damage is counted over the same stretch. A tick whose figure equals
// the one before changes no caption and so sends no event: the time since the last change tells how
// many ticks of that figure there were.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace {

// The figure of a frame-rate caption, "... N FPS ...", or nothing for another caption.
std::optional<long long> CaptionFigure(Display* display, Window window)
{
    char* name = nullptr;
    if (XFetchName(display, window, &name) == 0 || name == nullptr)
        return std::nullopt;
    std::optional<long long> figure;
    if (const char* fps = std::strstr(name, " FPS")) {
        const char* digits = fps;
        while (digits > name && digits[-1] >= '0' && digits[-1] <= '9')
            --digits;
        if (digits < fps)
            figure = std::strtoll(digits, nullptr, 10);
    }
    XFree(name);
    return figure;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: damage_count WINDOW SECONDS\n");
        return 2;
    }
    const Window target = std::strtoul(argv[1], nullptr, 0);
    const double seconds = std::strtod(argv[2], nullptr);
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "damage_count: cannot open the X display\n");
        return 1;
    }
    int damageEvent = 0, damageError = 0;
    if (!XDamageQueryExtension(display, &damageEvent, &damageError)) {
        std::fprintf(stderr, "damage_count: the X server has no DAMAGE extension\n");
        return 1;
    }
    XSelectInput(display, target, PropertyChangeMask);
    // The damage of a window includes that of the windows inside it.
    XDamageCreate(display, target, XDamageReportRawRectangles);
    XFlush(display);

    constexpr double kTickMilliseconds = 100;
    long long ticks = 0, counted = 0, damaged = 0, damagedAtFirstTick = 0, damagedAtLastTick = 0;
    long long lastFigure = 0;
    Time lastChange = 0;
    bool started = false;
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (XPending(display) == 0) {
            pollfd connection{ConnectionNumber(display), POLLIN, 0};
            poll(&connection, 1, 10);
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == damageEvent + XDamageNotify) {
            const auto& notify = reinterpret_cast<const XDamageNotifyEvent&>(event);
            if (notify.area.width > 1 && notify.area.height > 1)
                ++damaged;
        } else if (event.type == PropertyNotify && event.xproperty.window == target &&
                   event.xproperty.atom == XA_WM_NAME) {
            const std::optional<long long> figure = CaptionFigure(display, target);
            if (!figure)
                continue;
            if (started) {
                // The ticks before this one that repeated the previous figure, then this one.
                const auto since = double(event.xproperty.time - lastChange);
                const long long repeats = std::max(0LL, std::llround(since / kTickMilliseconds) - 1);
                ticks += repeats + 1;
                counted += repeats * (lastFigure / 10) + *figure / 10;
            } else {
                damagedAtFirstTick = damaged;
            }
            started = true;
            lastFigure = *figure;
            lastChange = event.xproperty.time;
            damagedAtLastTick = damaged;
        }
    }
    const long long damagedInTicks = damagedAtLastTick - damagedAtFirstTick;
    std::printf("ticks %lld counted %lld damaged %lld per_counted %.4f\n", ticks, counted, damagedInTicks,
                counted > 0 ? double(damagedInTicks) / double(counted) : 0.0);
    XCloseDisplay(display);
    return 0;
}
