// Slots of one shared-memory segment that the server reads puts from, and a fence pixel in it that the
// server paints behind them, so that the client sees without a round trip what it has read. The segment
// and the graphics contexts are made on the display's connection, the puts and fences go on a connection
// of their own.
#pragma once

#include "FrameConnection.h"
#include "PixelView.h"

#include <X11/Xlib.h>
#include <xcb/xcb.h>

#include <cstdint>

class SlotRing {
public:
    // slots of slotPixels each, made on the display's XCB connection. Throws std::runtime_error when the
    // segment cannot be made or attached, or the server cannot make a pixmap in it.
    SlotRing(Display* display, int slots, std::size_t slotPixels);
    ~SlotRing();
    SlotRing(const SlotRing&) = delete;
    SlotRing& operator=(const SlotRing&) = delete;

    // The slot's memory, starting on a cache line.
    Pixel* Slot(int slot) const;
    // Queues a put of the slot's first width x height pixels, rows following each other with no gap, to
    // (x, y) of the window: the server's plain path, one copy per row.
    void Put(std::uint32_t window, int slot, int width, int height, int x, int y);
    // Queues the fence: the server paints the value into the fence pixel once it has carried out every
    // request before it.
    void Fence(std::uint32_t value);
    // What the fence pixel shows now.
    std::uint32_t FenceShows() const;
    // Sends what is queued.
    void Send();
    // Waits for the server to carry out everything sent.
    void RoundTrip();

private:
    xcb_connection_t* connection_;
    FrameConnection frames_;
    std::uint8_t depth_;
    std::uint8_t majorOpcode_ = 0;
    std::size_t slotBytes_;
    int id_ = -1;
    char* address_ = nullptr;
    std::uint32_t seg_ = 0;
    std::uint32_t putGc_ = 0;
    std::uint32_t fencePixmap_ = 0;
    std::uint32_t fenceGc_ = 0;
    std::uint32_t* fencePixel_ = nullptr;
};
