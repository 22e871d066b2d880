// The command line of the frame-rate ceiling program.
#pragma once

#include <cstddef>
#include <span>
#include <string>

struct LimitOptions {
    std::string sprite = "figlo2.bmp";
    bool opaque = false;   // draw the sprite without its colour key
    bool sync = false;     // wait for every frame's copy to finish before the next frame
    int batch = 1;         // send the queued frames every batch-th frame (and at the latest after 1 ms)
    int segments = 0;      // slots of shared memory in turn when pipelined; 0: RingSegments' choice
    int fenceEvery = 0;    // a fence behind every this many puts; 0: PutsPerFence's choice
    int menuBar = 0;       // rows at the top of the client area left out of the view, as a menu bar takes them
    int width = 0;         // a window of this client size; 0: maximized
    int height = 0;
    bool start = false;    // start the animation once the window shows, as a click would
    double seconds = 0;    // end this long after the window shows and print the ticks' figures; 0: never
};

inline constexpr const char* kLimitUsage =
    "usage: limit [--sprite FILE] [--opaque] [--sync] [--batch N] [--segments N] [--fence-every N]\n"
    "             [--size WIDTHxHEIGHT] [--menu-bar ROWS] [--start] [--seconds S]\n"
    "Reads blu.bmp and the sprite (default figlo2.bmp) from the current folder; click to start, Return to exit.\n"
    "--start starts once the window shows; --seconds S ends S seconds after it shows and prints the figure of\n"
    "every tick, one a line.\n";

// Throws std::invalid_argument naming the offending argument.
LimitOptions ParseLimitOptions(std::span<const char* const> arguments);

// The slots of the ring, each of slotBytes: one when every frame waits; else as asked, by default
// kDefaultSegments, or two batches' worth, so that a slot comes round only after the server has had a
// whole batch to read it; but no more than kRingBytes hold, and at least two.
int RingSegments(const LimitOptions& options, std::size_t slotBytes);
// How many puts a fence follows in a ring of that many slots: every one when every frame waits; else as
// asked, by default a quarter of the ring.
int PutsPerFence(const LimitOptions& options, int slots);

// Measured for the normal sprite: 16 segments gave a seventh more frames than 8, 32 a fifth more, 64 no
// more than 32; the large sprite ran the same from 8 to 32 (within the runs' spread).
inline constexpr int kDefaultSegments = 32;
// The most memory the default ring takes: 32 slots of a 1024x768 sprite's box are 100 MB, which the
// server reads from memory, not from the shared cache (measured 2026-12-19: 4,400 fps with 32 slots
// against 5,900 to 6,000 with 4 or 8). Smaller boxes keep their 32 slots up to 512x384.
inline constexpr std::size_t kRingBytes = std::size_t{24} << 20;
