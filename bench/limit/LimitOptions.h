// The command line of the frame-rate ceiling program.
#pragma once

#include <span>
#include <string>

struct LimitOptions {
    std::string sprite = "figlo2.bmp";
    bool opaque = false;   // draw the sprite without its colour key
    bool sync = false;     // wait for every frame's copy to finish before the next frame
    int batch = 1;         // send the queued frames every batch-th frame (and at the latest after 1 ms)
    int segments = 0;      // shared-memory segments in turn when pipelined; 0: RingSegments' choice
    int width = 0;         // a window of this client size; 0: maximized
    int height = 0;
};

inline constexpr const char* kLimitUsage =
    "usage: limit [--sprite FILE] [--opaque] [--sync] [--batch N] [--segments N]\n"
    "             [--size WIDTHxHEIGHT]\n"
    "Reads blu.bmp and the sprite (default figlo2.bmp) from the current folder; click to start, Return to exit.\n";

// Throws std::invalid_argument naming the offending argument.
LimitOptions ParseLimitOptions(std::span<const char* const> arguments);

// The segments of the ring: one when every frame waits; else as asked, by default kDefaultSegments, or two
// batches' worth, so that a segment comes round only after the server has had a whole batch to read it.
int RingSegments(const LimitOptions& options);

// Measured for the normal sprite: 16 segments gave a seventh more frames than 8, 32 a fifth more, 64 no
// more than 32; the large sprite ran the same from 8 to 32 (within the runs' spread).
inline constexpr int kDefaultSegments = 32;
