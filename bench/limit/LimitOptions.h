// The command line of the frame-rate ceiling program.
#pragma once

#include <span>
#include <string>

struct LimitOptions {
    std::string sprite = "figlo2.bmp";
    bool opaque = false;   // draw the sprite without its colour key
    bool sync = false;     // wait for every frame's copy to finish before the next frame
    // Shared-memory frames in turn when pipelined: with four the loop never waited for the server here.
    int segments = 4;
    int width = 0;         // a window of this client size; 0: maximized
    int height = 0;
};

inline constexpr const char* kLimitUsage =
    "usage: limit [--sprite FILE] [--opaque] [--sync] [--segments N] [--size WIDTHxHEIGHT]\n"
    "Reads blu.bmp and the sprite (default figlo2.bmp) from the current folder; click to start, Return to exit.\n";

// Throws std::invalid_argument naming the offending argument.
LimitOptions ParseLimitOptions(std::span<const char* const> arguments);
