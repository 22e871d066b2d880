// The program's frame loop straight on Xlib: bounce, restore the strips, compose, present, count, pump;
// ten times a second the frame rate in the title.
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
    void PumpPending();
    void WaitForEventsUntilTick();
    void Handle(const XEvent& event);
    void Start();
    void TickIfDue();
    // Puts the scenery under area onto the window; nothing beyond the scenery, which covers the client area.
    void ShowScenery(const TRect& area) const;
    void CoverClientArea();

    using Clock = std::chrono::steady_clock;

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
    std::int64_t frames_ = 0;
    bool running_ = false;
    bool buttonDown_ = false;
    bool quit_ = false;
};
