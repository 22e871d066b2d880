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

private:
    // Sends what is queued and takes completion events until the segment is read: a few tries at what
    // has arrived, then a blocking wait on the connection. Every other event stays queued for the pump.
    void WaitUntilRead(int segment);

    Display* display_;
    int completionType_;
    std::vector<std::unique_ptr<ShmImage>> segments_;
    PutLedger ledger_;
};
