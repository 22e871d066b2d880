// The one-shot call on the platform's timer, made and started on the first call asked for.
#include "OneShotTimer.h"

#include <cstdint>
#include <utility>

void OneShotTimer::CallAfter(double seconds, std::function<void()> call)
{
    if (!timer_) {
        timer_ = std::make_unique<TTimer>(nullptr);
        timer_->SetEnabled(false);
        timer_->SetOnTimer([this](TObject*) {
            timer_->SetEnabled(false);
            if (const std::function<void()> due = std::exchange(call_, nullptr))
                due();
        });
    }
    call_ = std::move(call);
    timer_->SetInterval(std::uint32_t(seconds * 1000 + 0.5));
    timer_->SetEnabled(true);
}

void OneShotTimer::Cancel()
{
    timer_.reset();
    call_ = nullptr;
}
