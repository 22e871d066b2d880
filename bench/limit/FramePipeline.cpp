#include "FramePipeline.h"

#include <poll.h>

namespace {

// Tries at the events already arrived before the wait blocks on the connection.
constexpr int kSpins = 16;
// A blocking wait wakes this often even without data, a guard against a wake-up Xlib swallowed.
constexpr int kPollMilliseconds = 100;

} // namespace

FramePipeline::FramePipeline(Display* display, int segments, int width, int height)
    : display_(display),
      completionType_(XShmGetEventBase(display) + ShmCompletion),
      ledger_(segments, segments > 1 ? segments / 2 : 1)
{
    for (int i = 0; i < segments; ++i)
        segments_.push_back(std::make_unique<ShmImage>(display, width, height));
}

PixelView FramePipeline::Acquire()
{
    const int segment = ledger_.Next();
    if (!ledger_.IsRead(segment))
        WaitUntilRead(segment);
    return segments_[std::size_t(segment)]->Pixels();
}

void FramePipeline::Present(Window window, GC gc, int x, int y, int width, int height, bool wait)
{
    const int segment = ledger_.Next();
    const bool notify = ledger_.Put();
    segments_[std::size_t(segment)]->Put(window, gc, 0, 0, x, y, width, height, notify);
    if (wait)
        WaitUntilRead(segment);
}

void FramePipeline::Send()
{
    XFlush(display_);
    sentPuts_ = ledger_.Puts();
}

bool FramePipeline::TakeCompletion(const XEvent& event)
{
    if (event.type != completionType_)
        return false;
    const auto& completion = reinterpret_cast<const XShmCompletionEvent&>(event);
    for (std::size_t i = 0; i < segments_.size(); ++i)
        if (segments_[i]->Segment() == completion.shmseg)
            ledger_.Completed(int(i));
    return true;
}

void FramePipeline::WaitUntilRead(int segment)
{
    if (ledger_.AnsweringPut(segment) > sentPuts_)
        Send();
    for (int tries = 0; !ledger_.IsRead(segment); ++tries) {
        if (tries >= kSpins) {
            pollfd connection{ConnectionNumber(display_), POLLIN, 0};
            poll(&connection, 1, kPollMilliseconds);
        }
        // Reads what has arrived without blocking and without sending.
        XEventsQueued(display_, QueuedAfterReading);
        TakeArrived();
    }
    // XPutBackEvent puts an event at the head of the queue: the last one held goes back first.
    for (auto event = held_.rbegin(); event != held_.rend(); ++event)
        XPutBackEvent(display_, &*event);
    held_.clear();
}

void FramePipeline::TakeArrived()
{
    // XNextEvent neither reads nor sends while the queue holds events.
    while (XEventsQueued(display_, QueuedAlready) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        if (!TakeCompletion(event))
            held_.push_back(event);
    }
}
