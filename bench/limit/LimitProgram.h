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

class LimitProgram {
public:
    LimitProgram(Display* display, const LimitOptions& options, const PixelBuffer& backdrop, const PixelBuffer& sprite);

    // Runs until Return or a close request; the exit code.
    int Run();

private:
    void Frame();
    // Handles the events that have arrived, without sending.
    void PumpArrived();
    void PumpPending();
    void WaitForEventsUntilTick();
    void Handle(const XEvent& event);
    void Start();
    using Clock = std::chrono::steady_clock;

    void TickIfDue(Clock::time_point now);
    // Puts the scenery under area onto the window; nothing beyond the scenery, which covers the client area.
    void ShowScenery(const TRect& area) const;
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
    std::int64_t frames_ = 0;
    bool running_ = false;
    bool buttonDown_ = false;
    bool quit_ = false;
};
