// A clock for the application's pump that only the test moves on.
//
// Batches and looks for events then depend on what the test does, never on how fast the machine is.
#pragma once

#include "Application.h"
#include "ToolkitAccess.h"

#include <chrono>

class PumpClock {
public:
    // The application's pump reads this clock from now on, an hour past the epoch: so the first look
    // for events is due at once.
    explicit PumpClock(TApplication& application)
    {
        now_ = std::chrono::steady_clock::time_point(std::chrono::hours(1));
        ToolkitAccess::SetPumpClock(application, &Now);
    }

    void Advance(std::chrono::steady_clock::duration step) { now_ += step; }

private:
    static std::chrono::steady_clock::time_point Now() { return now_; }
    static inline std::chrono::steady_clock::time_point now_;
};
