// Composed boxes in a ring of shared-memory segments, handed to the server in turn: the next frame is
// composed while the server still copies the ones before, and a segment is written again only once the
// server has read it.
#pragma once

#include "PutLedger.h"
#include "ShmImage.h"

#include <memory>
#include <vector>

class FramePipeline {
public:
    // segments of width x height pixels; a completion is asked for twice a round of the ring.
    FramePipeline(Display* display, int segments, int width, int height);

    // The next segment's pixels, after waiting, if need be, until the server has read them.
    PixelView Acquire();
    // Queues the put of the acquired segment's top-left width x height pixels to (x, y) of the window;
    // with wait, returns once the server has read them.
    void Present(Window window, GC gc, int x, int y, int width, int height, bool wait);
    // Takes a completion event that the event pump met; false for any other event.
    bool TakeCompletion(const XEvent& event);

    // Sends the queued requests to the server.
    void Send();
    // The puts queued since the last send.
    std::uint64_t Unsent() const { return ledger_.Puts() - sentPuts_; }

private:
    // Takes completion events until the segment is read: a few tries at what has arrived, then a
    // blocking wait on the connection. It sends only if the put that answers is still queued, so that a
    // batch goes out whole. Every other event goes back to the queue for the pump, in its order.
    void WaitUntilRead(int segment);
    // Moves the events that have arrived off the queue: completions taken, the rest kept in held_.
    void TakeArrived();

    Display* display_;
    int completionType_;
    std::vector<std::unique_ptr<ShmImage>> segments_;
    PutLedger ledger_;
    std::uint64_t sentPuts_ = 0;
    std::vector<XEvent> held_;
};
