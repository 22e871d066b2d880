// Shared memory that the X server reads pixels from, handed out as a ring of chunks, so that the server's
// copy of one frame overlaps with the drawing of the next and the program waits only before it writes
// over pixels the server may not have read yet.
#pragma once

#include "PixelBuffer.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

struct _XDisplay;
struct _XGC;

class ShmRing {
public:
    // A segment of chunkCount chunks of chunkBytes, attached to the server of display. nullptr where the
    // server cannot share memory with this process (a remote server, no MIT-SHM) or its default visual is
    // not 32-bit 0x00RRGGBB little-endian.
    static std::unique_ptr<ShmRing> Attach(_XDisplay* display, std::size_t chunkBytes, int chunkCount);
    ~ShmRing();
    ShmRing(const ShmRing&) = delete;
    ShmRing& operator=(const ShmRing&) = delete;

    // The most pixels one Take may ask for.
    std::size_t ChunkPixels() const { return chunkBytes_ / sizeof(Pixel); }

    // Room for count pixels that the server has finished reading.
    Pixel* Take(std::size_t count);
    // Queues a put of the width x height pixels at pixels (from Take, rows without padding) to (x, y) of
    // the drawable; the caller flushes.
    void Put(unsigned long drawable, _XGC* gc, const Pixel* pixels, int width, int height, int x, int y);

private:
    struct Segment;

    ShmRing(_XDisplay* display, std::unique_ptr<Segment> segment, std::size_t chunkBytes, int chunkCount);
    void MoveToNextChunk();
    void WaitUntilRead(std::size_t chunk);
    bool FenceReached(std::uint32_t fence) const;

    _XDisplay* display_;
    std::unique_ptr<Segment> segment_;
    std::size_t chunkBytes_;
    // Per chunk, the fence sent behind its last put, or 0 when the server has read it all.
    std::vector<std::uint32_t> fenceAfter_;
    std::uint32_t lastFence_ = 0;
    std::size_t chunk_ = 0;
    std::size_t used_ = 0; // bytes of the current chunk handed out
};
