// The program's frame loop straight on Xlib: bounce, compose the box of the two strips and the sprite's
// new place, put it, count; every millisecond send and read events; ten times a second the frame rate in
// the title.
#pragma once

#include "FramePipeline.h"
#include "FrameRateTitle.h"
#include "KeyedSprite.h"
#include "LimitOptions.h"
#include "LimitWindow.h"
#include "ShmImage.h"
#include "SpriteMotion.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class LimitProgram {
public:
    LimitProgram(Display* display, const LimitOptions& options, const PixelBuffer& backdrop, const PixelBuffer& sprite);

    // Runs until Return, a close request or the end of --seconds; the exit code.
    int Run();
    // The figure of every tick that ended while the animation ran, in order.
    const std::vector<std::int64_t>& Ticks() const { return ticks_; }

private:
    void Frame();
    // Handles the events that have arrived, without sending.
    void PumpArrived();
    void PumpPending();
    void WaitForEventsUntilTick();
    void Handle(const XEvent& event);
    void Start();
    // The window shows: --start starts, --seconds sets the end.
    void Shown();
    using Clock = std::chrono::steady_clock;

    void TickIfDue(Clock::time_point now);
    // Puts the scenery under area (view coordinates) onto the view; nothing beyond the scenery, which
    // covers the view.
    void ShowScenery(const TRect& area) const;
    // The part of the client area the sprite is drawn in, below the band that --menu-bar keeps free, in
    // its own coordinates, as the program's view lies below its menu bar.
    TRect ViewArea() const;
    // Makes the scenery cover the client area and every box of a sweep.
    void CoverSweep();

    Display* display_;
    LimitOptions options_;
    const PixelBuffer& backdrop_;
    KeyedSprite sprite_;
    LimitWindow window_;
    std::unique_ptr<ShmImage> scenery_;
    FramePipeline pipeline_;
    SpriteMotion motion_;
    FrameRateTitle title_;
    Clock::time_point lastTick_;
    Clock::time_point lastPump_;
    // Set once the window shows, with --seconds.
    std::optional<Clock::time_point> end_;
    std::vector<std::int64_t> ticks_;
    std::int64_t frames_ = 0;
    bool running_ = false;
    bool buttonDown_ = false;
    bool quit_ = false;
    bool shown_ = false;
};
