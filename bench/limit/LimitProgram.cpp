#include "LimitProgram.h"

#include "Scenery.h"

#include <X11/keysym.h>
#include <poll.h>

#include <algorithm>

namespace {

constexpr auto kTickInterval = std::chrono::milliseconds(100);

} // namespace

LimitProgram::LimitProgram(Display* display, const LimitOptions& options, const PixelBuffer& backdrop,
                           const PixelBuffer& sprite)
    : display_(display),
      options_(options),
      backdrop_(backdrop),
      sprite_(sprite, clBlue),
      window_(display, options.width, options.height),
      pipeline_(display, options.sync ? 1 : options.segments, sprite.Width(), sprite.Height())
{
    CoverClientArea();
}

int LimitProgram::Run()
{
    window_.Show();
    lastTick_ = Clock::now();
    while (!quit_) {
        if (running_) {
            Frame();
            PumpPending();
        } else {
            WaitForEventsUntilTick();
        }
        TickIfDue();
    }
    return 0;
}

void LimitProgram::Frame()
{
    const int w = sprite_.Width(), h = sprite_.Height();
    for (const TRect& strip : motion_.Advance(window_.OuterWidth(), window_.OuterHeight(), w, h))
        ShowScenery(strip);

    const PixelView buffer = pipeline_.Acquire().Pixels();
    const int x = motion_.X(), y = motion_.Y();
    CopyFromScenery(scenery_->Pixels(), Rect(x, y, x + w, y + h), buffer);
    if (options_.opaque)
        sprite_.DrawOpaque(buffer);
    else
        sprite_.DrawKeyed(buffer);
    pipeline_.Present(window_.Id(), window_.Gc(), x, y, options_.sync);
    ++frames_;
}

void LimitProgram::PumpPending()
{
    // XPending also flushes the frame's requests to the server.
    while (XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        Handle(event);
    }
}

void LimitProgram::WaitForEventsUntilTick()
{
    if (XPending(display_) == 0) {
        const auto untilTick = std::chrono::ceil<std::chrono::milliseconds>(lastTick_ + kTickInterval - Clock::now());
        pollfd connection{ConnectionNumber(display_), POLLIN, 0};
        poll(&connection, 1, int(std::max<std::chrono::milliseconds::rep>(untilTick.count(), 0)));
    }
    PumpPending();
}

void LimitProgram::Handle(const XEvent& event)
{
    if (pipeline_.TakeCompletion(event))
        return;
    if (window_.TakeGeometry(event)) {
        // As after a resize of the program's window: scenery anew, the sprite back in the corner.
        CoverClientArea();
        ShowScenery(Rect(0, 0, window_.ClientWidth(), window_.ClientHeight()));
        motion_.Restart();
        return;
    }
    if (window_.IsCloseRequest(event)) {
        running_ = false;
        quit_ = true;
        return;
    }
    switch (event.type) {
    case Expose:
        ShowScenery(Rect(event.xexpose.x, event.xexpose.y, event.xexpose.x + event.xexpose.width,
                         event.xexpose.y + event.xexpose.height));
        break;
    case ButtonPress:
        buttonDown_ = buttonDown_ || event.xbutton.button == Button1;
        break;
    case ButtonRelease:
        if (event.xbutton.button == Button1 && buttonDown_ && event.xbutton.x >= 0 && event.xbutton.y >= 0 &&
            event.xbutton.x < window_.ClientWidth() && event.xbutton.y < window_.ClientHeight())
            Start();
        buttonDown_ = false;
        break;
    case KeyPress: {
        const KeySym key = XLookupKeysym(const_cast<XKeyEvent*>(&event.xkey), 0);
        if (key == XK_Return || key == XK_KP_Enter) {
            running_ = false;
            quit_ = true;
        }
        break;
    }
    default:
        break;
    }
}

void LimitProgram::Start()
{
    ShowScenery(Rect(0, 0, window_.ClientWidth(), window_.ClientHeight()));
    motion_.Restart();
    frames_ = 0;
    running_ = true;
}

void LimitProgram::TickIfDue()
{
    const Clock::time_point now = Clock::now();
    if (now - lastTick_ < kTickInterval)
        return;
    window_.SetTitle(title_.Format(frames_));
    frames_ = 0;
    lastTick_ = now;
}

void LimitProgram::ShowScenery(const TRect& area) const
{
    const TRect part = Intersect(area, Rect(0, 0, scenery_->Width(), scenery_->Height()));
    if (part.IsEmpty())
        return;
    scenery_->Put(window_.Id(), window_.Gc(), part.Left, part.Top, part.Left, part.Top, int(part.Width()),
                  int(part.Height()), false);
}

void LimitProgram::CoverClientArea()
{
    const int width = std::max(backdrop_.Width(), window_.ClientWidth());
    const int height = std::max(backdrop_.Height(), window_.ClientHeight());
    if (scenery_ && scenery_->Width() >= width && scenery_->Height() >= height)
        return;
    scenery_.reset(); // after the server has read the old one
    scenery_ = std::make_unique<ShmImage>(display_, width, height);
    PaintScenery(scenery_->Pixels(), backdrop_);
}
