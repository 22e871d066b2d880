// A timer that raises OnTimer on the event thread about once per Interval while enabled.
#pragma once

#include "Component.h"

#include <cstdint>
#include <memory>

class TTimer : public TComponent {
public:
    explicit TTimer(TComponent* owner);
    ~TTimer() override;

    std::uint32_t Interval() const { return interval_; }
    void SetInterval(std::uint32_t milliseconds);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Attaching the handler is what starts the timer, so it has a setter of its own.
    void SetOnTimer(TNotifyEvent handler);
    const TNotifyEvent& OnTimer() const { return onTimer_; }

    void SetProperty(const std::string& property, const PropertyValue& value) override;

private:
    // Starts or stops the system timer to match the properties; throws when none can be had.
    void Update();

    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::uint32_t interval_ = 1000;
    bool enabled_ = true;
    TNotifyEvent onTimer_;
};
