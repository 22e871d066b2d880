// Composed frames in shared memory, handed to the server in turn: the next frame is composed while the
// server still copies the previous one, and a frame's memory is reused only once the server says it is done.
#pragma once

#include "ShmImage.h"

#include <memory>
#include <vector>

class FramePipeline {
public:
    FramePipeline(Display* display, int frames, int width, int height);

    // The next frame's memory, after waiting, if need be, until the server has copied it.
    const ShmImage& Acquire();
    // Sends the acquired frame whole to (x, y) of the window; with wait, returns once the server has copied it.
    void Present(Window window, GC gc, int x, int y, bool wait);
    // Takes a completion event that the event pump met; false for any other event.
    bool TakeCompletion(const XEvent& event);

private:
    // Blocks on completion events only: every other event stays queued for the pump between frames.
    void WaitUntilCopied(std::size_t frame);

    Display* display_;
    int completionType_;
    std::vector<std::unique_ptr<ShmImage>> frames_;
    std::vector<bool> inFlight_;
    std::size_t current_ = 0;
};
