// A call made once, a given time from now, from the event loop.
#pragma once

#include "Timer.h"

#include <functional>
#include <memory>

// One system timer for every call it is given, so that a call may set the next one from within itself:
// the timer's handler never changes while it runs.
class OneShotTimer {
public:
    OneShotTimer() = default;
    OneShotTimer(const OneShotTimer&) = delete;
    OneShotTimer& operator=(const OneShotTimer&) = delete;

    // Replaces a call still due.
    void CallAfter(double seconds, std::function<void()> call);
    // No call comes due any more, and the system timer goes: before the application ends, never from
    // within a call.
    void Cancel();

private:
    std::unique_ptr<TTimer> timer_;
    std::function<void()> call_;
};
