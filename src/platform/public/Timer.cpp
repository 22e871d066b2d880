// The timer on a precise QTimer; each tick enters the program through Dispatch.
#include "Timer.h"

#include "Dispatch.h"

#include <QTimer>

struct TTimer::Impl {
    QTimer timer;
};

TTimer::TTimer(TComponent* owner) : TComponent(owner), impl_(std::make_unique<Impl>())
{
    // The coarse timer type fires a few milliseconds early; the caption's figure assumes whole intervals.
    impl_->timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&impl_->timer, &QTimer::timeout, [this] {
        Dispatch([this] {
            if (onTimer_)
                onTimer_(this);
        });
    });
}

TTimer::~TTimer() = default;

void TTimer::SetInterval(std::uint32_t milliseconds)
{
    interval_ = milliseconds;
    Update();
}

void TTimer::SetEnabled(bool enabled)
{
    enabled_ = enabled;
    Update();
}

void TTimer::SetOnTimer(TNotifyEvent handler)
{
    onTimer_ = std::move(handler);
    Update();
}

void TTimer::Update()
{
    QTimer& timer = impl_->timer;
    const bool wanted = enabled_ && interval_ > 0 && onTimer_;
    if (!wanted) {
        timer.stop();
        return;
    }
    // QTimer holds a signed interval.
    timer.start(int(std::min<std::uint32_t>(interval_, std::uint32_t(INT32_MAX))));
    if (!timer.isActive())
        throw Exception(FailureText::NotEnoughTimers);
}

void TTimer::SetProperty(const std::string& property, const PropertyValue& value)
{
    if (property == "Interval") {
        const std::int64_t interval = IntegerValue(value);
        if (interval < 0 || interval > UINT32_MAX)
            ThrowInvalidPropertyValue();
        SetInterval(std::uint32_t(interval));
    } else if (property == "Enabled") {
        SetEnabled(BooleanValue(value));
    } else if (property == "OnTimer") {
        SetOnTimer(EventValue<TNotifyEvent>(value));
    } else {
        TComponent::SetProperty(property, value);
    }
}
