// Shared memory that the X server reads pixels from, handed out as a ring of chunks, so that the server's
// copy of one frame overlaps with the drawing of the next and the program waits only before it writes
// over pixels the server may not have read yet.
#pragma once

#include "PixelBuffer.h"

#include <xcb/xcb.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class ShmRing {
public:
    // A segment of chunkCount chunks of chunkBytes, attached to the server of the connection, whose
    // screen's root visual is the visual of the windows it puts to. nullptr where the server cannot
    // share memory with this process (a remote server, no MIT-SHM) or the screen's pixels are not
    // 32-bit 0x00RRGGBB little-endian.
    static std::unique_ptr<ShmRing> Attach(xcb_connection_t* connection, int screen, std::size_t chunkBytes,
                                           int chunkCount);
    ~ShmRing();
    ShmRing(const ShmRing&) = delete;
    ShmRing& operator=(const ShmRing&) = delete;

    // The most pixels one Take may ask for: half the ring, so that the server reads one such take while
    // the program writes the next.
    std::size_t MostPixels() const { return chunkBytes_ / sizeof(Pixel) * (fenceAfter_.size() / 2); }

    // Room for count pixels that the server has finished reading: in the current chunk where it still
    // has the room, else in as many chunks that follow each other as it takes.
    Pixel* Take(std::size_t count);
    // Queues a put of the part (window coordinates) of an image of height rows at pixels (from Take, rows
    // stride pixels apart) whose first pixel lies at (x, y) of the window; the caller flushes the
    // connection. Several parts of one image go out as puts of their own, with no clip on the graphics
    // context: a part as wide as its image is one plain copy per row for the server, and one put clipped
    // to all the parts was no faster (measured 2026-12-19).
    void Put(std::uint32_t window, const Pixel* pixels, std::size_t stride, int height, int x, int y,
             const xcb_rectangle_t& part);

private:
    struct Segment;

    ShmRing(xcb_connection_t* connection, std::unique_ptr<Segment> segment, std::size_t chunkBytes, int chunkCount);
    // Fences the chunks taken so far and moves on to the next count chunks that follow each other.
    void MoveOn(std::size_t count);
    void WaitUntilRead(std::size_t chunk);
    bool FenceReached(std::uint32_t fence) const;

    xcb_connection_t* connection_;
    std::unique_ptr<Segment> segment_;
    std::size_t chunkBytes_;
    std::uint8_t majorOpcode_;
    // Per chunk, the fence sent behind its last put, or 0 when the server has read it all.
    std::vector<std::uint32_t> fenceAfter_;
    std::uint32_t lastFence_ = 0;
    std::size_t chunk_ = 0;   // the first chunk taken
    std::size_t chunks_ = 1;  // chunks taken from there on
    std::size_t used_ = 0;    // bytes of them handed out
};
