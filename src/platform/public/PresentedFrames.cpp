// The count of presented frames: the DAMAGE counter on X11, and why not elsewhere.
#include "PresentedFrames.h"

#include "FormWindow.h"
#include "ToolkitAccess.h"

#include <QGuiApplication>

#ifdef FRAMOLUX_HAVE_XCB
#include "DamageCounter.h"
#endif

struct PresentedFrames::Impl {
#ifdef FRAMOLUX_HAVE_XCB
    std::unique_ptr<DamageCounter> counter;
#endif
};

PresentedFrames::PresentedFrames(const TCustomForm& form) : impl_(std::make_unique<Impl>())
{
    const QString platform = QGuiApplication::platformName();
#ifdef FRAMOLUX_HAVE_XCB
    if (platform == QLatin1String("xcb")) {
        const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        // The window that holds the client area's pixels: the view's own where it presents through
        // shared memory, else the top-level one that the toolkit paints.
        const QWidget& view = ToolkitAccess::Window(form).View();
        const QWidget* native = view.internalWinId() != 0 ? &view : view.nativeParentWidget();
        if (x11 == nullptr || x11->connection() == nullptr || native == nullptr)
            impossible_ = "the window has no X window to count on";
        else
            impl_->counter = DamageCounter::Create(x11->connection(), xcb_window_t(native->winId()), impossible_);
        return;
    }
#else
    static_cast<void>(form);
#endif
    if (platform == QLatin1String("wayland"))
        impossible_ = "a Wayland compositor does not tell its clients which of their frames it drew";
    else
        impossible_ = "the " + platform.toStdString() + " platform has no window system to count presented frames on";
}

PresentedFrames::~PresentedFrames() = default;

void PresentedFrames::Begin()
{
#ifdef FRAMOLUX_HAVE_XCB
    if (impl_->counter)
        impl_->counter->Begin();
#endif
}

void PresentedFrames::FrameEnded()
{
#ifdef FRAMOLUX_HAVE_XCB
    if (impl_->counter)
        impl_->counter->FrameEnded();
#endif
}

std::optional<std::int64_t> PresentedFrames::End()
{
#ifdef FRAMOLUX_HAVE_XCB
    if (impl_->counter)
        return impl_->counter->End(impossible_);
#endif
    return std::nullopt;
}
