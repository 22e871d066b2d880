#include "LimitProgram.h"

#include "BoxComposer.h"
#include "Scenery.h"

#include <X11/keysym.h>
#include <poll.h>

#include <algorithm>

namespace {

constexpr auto kTickInterval = std::chrono::milliseconds(100);
// Input is read, and the frames a batch holds are sent, at least this often.
constexpr auto kPumpInterval = std::chrono::milliseconds(1);

// The pipeline's ring: a slot per frame's box, which spans the old place and the new one, a pixel apart
// on each axis.
FramePipeline MakePipeline(Display* display, const LimitOptions& options, const PixelBuffer& sprite)
{
    const std::size_t boxPixels = std::size_t(sprite.Width() + 1) * std::size_t(sprite.Height() + 1);
    const int slots = RingSegments(options, boxPixels * sizeof(Pixel));
    return FramePipeline(display, slots, PutsPerFence(options, slots), boxPixels);
}

} // namespace

LimitProgram::LimitProgram(Display* display, const LimitOptions& options, const PixelBuffer& backdrop,
                           const PixelBuffer& sprite)
    : display_(display),
      options_(options),
      backdrop_(backdrop),
      sprite_(sprite, clBlue, options.opaque),
      window_(display, options.width, options.height),
      pipeline_(MakePipeline(display, options, sprite))
{
    CoverSweep();
}

int LimitProgram::Run()
{
    window_.Show();
    lastTick_ = lastPump_ = Clock::now();
    while (!quit_) {
        if (running_) {
            Frame();
        } else {
            WaitForEventsUntilTick();
        }
        const Clock::time_point now = Clock::now();
        if (running_ && now - lastPump_ >= kPumpInterval) {
            // The frames of a batch begun more than the interval ago go out now.
            if (pipeline_.Unsent() > 0)
                pipeline_.Send();
            PumpArrived();
            lastPump_ = now;
        }
        TickIfDue(now);
        quit_ = quit_ || (end_ && now >= *end_);
    }
    return 0;
}

void LimitProgram::Frame()
{
    const int w = sprite_.Width(), h = sprite_.Height();
    const std::array<TRect, 2> strips = motion_.Advance(window_.OuterWidth(), window_.OuterHeight(), w, h);
    const int x = motion_.X(), y = motion_.Y();
    // The two strips the move uncovers and the sprite's new place, composed and put as one box, as far
    // as it is in view: the sprite bounces on the outer size and so runs out of the view, where nothing
    // is composed.
    const TRect box = Intersect(Union(Union(strips[0], strips[1]), Rect(x, y, x + w, y + h)), ViewArea());
    ++frames_;
    if (box.IsEmpty())
        return;
    const int width = int(box.Width()), height = int(box.Height());
    ComposeBox(scenery_->Pixels(), box, x, y, sprite_, pipeline_.Acquire(width, height));
    pipeline_.Present(window_.Id(), box.Left, box.Top + options_.menuBar, width, height, options_.sync);
    if (pipeline_.Unsent() >= std::uint64_t(options_.batch))
        pipeline_.Send();
}

TRect LimitProgram::ViewArea() const
{
    return Rect(0, 0, window_.ClientWidth(), std::max(window_.ClientHeight() - options_.menuBar, 0));
}

void LimitProgram::PumpArrived()
{
    // Reads from the connection without flushing, so that the frames a batch holds stay queued.
    XEventsQueued(display_, QueuedAfterReading);
    while (XEventsQueued(display_, QueuedAlready) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        Handle(event);
    }
}

void LimitProgram::PumpPending()
{
    // XPending also flushes the queued requests to the server.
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
    const bool resized = window_.TakeGeometry(event);
    // A new frame from the window manager changes the outer size, and so the sweep, without a resize.
    CoverSweep();
    if (resized) {
        // As after a resize of the program's window: scenery anew, the sprite back in the corner.
        ShowScenery(ViewArea());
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
        Shown();
        ShowScenery(Rect(event.xexpose.x, event.xexpose.y - options_.menuBar, event.xexpose.x + event.xexpose.width,
                         event.xexpose.y - options_.menuBar + event.xexpose.height));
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
    ShowScenery(ViewArea());
    motion_.Restart();
    frames_ = 0;
    running_ = true;
}

void LimitProgram::Shown()
{
    if (shown_)
        return;
    shown_ = true;
    if (options_.seconds > 0) {
        end_ = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(options_.seconds));
        // A tick every 100 ms, and a few to spare: no tick allocates.
        ticks_.reserve(std::size_t(options_.seconds * 10) + 16);
    }
    if (options_.start)
        Start();
}

void LimitProgram::TickIfDue(Clock::time_point now)
{
    if (now - lastTick_ < kTickInterval)
        return;
    if (running_ && end_)
        ticks_.push_back(frames_ * 10);
    window_.SetTitle(title_.Format(frames_));
    frames_ = 0;
    lastTick_ = now;
}

void LimitProgram::ShowScenery(const TRect& area) const
{
    const TRect part = Intersect(Intersect(area, ViewArea()), Rect(0, 0, scenery_->Width(), scenery_->Height()));
    if (part.IsEmpty())
        return;
    scenery_->Put(window_.Id(), window_.Gc(), part.Left, part.Top, part.Left, part.Top + options_.menuBar,
                  int(part.Width()), int(part.Height()), false);
    // The frames go on a connection of their own, which could overtake the scenery and have it drawn over
    // them.
    XSync(display_, False);
}

void LimitProgram::CoverSweep()
{
    const TRect sweep = SpriteMotion::SweepArea(window_.OuterWidth(), window_.OuterHeight(), sprite_.Width(),
                                                sprite_.Height());
    const int width = std::max({backdrop_.Width(), window_.ClientWidth(), sweep.Right});
    const int height = std::max({backdrop_.Height(), window_.ClientHeight(), sweep.Bottom});
    if (scenery_ && scenery_->Width() >= width && scenery_->Height() >= height)
        return;
    scenery_.reset(); // after the server has read the old one
    scenery_ = std::make_unique<ShmImage>(display_, width, height);
    PaintScenery(scenery_->Pixels(), backdrop_);
}
