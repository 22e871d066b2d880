// Composed boxes in a ring of shared-memory slots, handed to the server in turn: the next frame is
// composed while the server still copies the ones before, and a slot is written again only once the
// server has read it.
#pragma once

#include "PixelView.h"
#include "PutLedger.h"
#include "SlotRing.h"

#include <X11/Xlib.h>

#include <cstdint>

class FramePipeline {
public:
    // slots of up to slotPixels pixels; a fence follows every putsPerFence-th put.
    FramePipeline(Display* display, int slots, int putsPerFence, std::size_t slotPixels);

    // Room for a box of width x height pixels in the next slot, rows following each other with no gap,
    // after waiting, if need be, until the server has read the slot.
    PixelView Acquire(int width, int height);
    // Queues the put of the acquired box to (x, y) of the window; with wait, returns once the server has
    // read it.
    void Present(Window window, int x, int y, int width, int height, bool wait);

    // Sends the queued requests to the server.
    void Send();
    // The puts queued since the last send.
    std::uint64_t Unsent() const { return ledger_.Puts() - sentPuts_; }

private:
    // Looks at the fence until the slot is read, sending first if the fence that answers is still
    // queued, so that a batch goes out whole. The wait reads nothing from the connection: the events stay
    // queued there for the pump.
    void WaitUntilRead(int slot);

    SlotRing ring_;
    PutLedger ledger_;
    std::uint64_t sentPuts_ = 0;
};
