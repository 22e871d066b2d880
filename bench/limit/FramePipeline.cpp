#include "FramePipeline.h"

namespace {

Bool IsCompletionOfType(Display*, XEvent* event, XPointer type)
{
    return event->type == *reinterpret_cast<const int*>(type) ? True : False;
}

} // namespace

FramePipeline::FramePipeline(Display* display, int frames, int width, int height)
    : display_(display), completionType_(XShmGetEventBase(display) + ShmCompletion), inFlight_(std::size_t(frames), false)
{
    for (int i = 0; i < frames; ++i)
        frames_.push_back(std::make_unique<ShmImage>(display, width, height));
}

const ShmImage& FramePipeline::Acquire()
{
    current_ = (current_ + 1) % frames_.size();
    WaitUntilCopied(current_);
    return *frames_[current_];
}

void FramePipeline::Present(Window window, GC gc, int x, int y, bool wait)
{
    const ShmImage& frame = *frames_[current_];
    frame.Put(window, gc, 0, 0, x, y, frame.Width(), frame.Height(), true);
    inFlight_[current_] = true;
    if (wait)
        WaitUntilCopied(current_);
}

bool FramePipeline::TakeCompletion(const XEvent& event)
{
    if (event.type != completionType_)
        return false;
    const auto& completion = reinterpret_cast<const XShmCompletionEvent&>(event);
    for (std::size_t i = 0; i < frames_.size(); ++i)
        if (frames_[i]->Segment() == completion.shmseg)
            inFlight_[i] = false;
    return true;
}

void FramePipeline::WaitUntilCopied(std::size_t frame)
{
    while (inFlight_[frame]) {
        XEvent event;
        XIfEvent(display_, &event, IsCompletionOfType, reinterpret_cast<XPointer>(&completionType_));
        TakeCompletion(event);
    }
}
