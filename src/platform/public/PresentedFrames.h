// How many of a form's frames the window system drew into its window, where the window system tells.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class TCustomForm;

// Counts on X11 with the DAMAGE extension, on the toolkit's own connection: every frame whose drawing
// the server carried out on the form's window, the first after a start from idle included, which
// reaches the server together with the backdrop's redraw. Reading the reports costs the program a
// little time in every frame (docs/benchmarks.md says how much).
class PresentedFrames {
public:
    // Once the form's window shows; Impossible() says where counting cannot be done.
    explicit PresentedFrames(const TCustomForm& form);
    ~PresentedFrames();
    PresentedFrames(const PresentedFrames&) = delete;
    PresentedFrames& operator=(const PresentedFrames&) = delete;

    // Empty while frames can be counted; else why not.
    const std::string& Impossible() const { return impossible_; }

    // The frame drawn next is the first counted.
    void Begin();
    // Between two frames: the frame that has just ended is counted.
    void FrameEnded();
    // After the last counted frame: waits for the window system to have drawn everything before (a few
    // seconds at most) and returns how many of the frames counted reached the window, or nothing, with
    // Impossible() saying why.
    std::optional<std::int64_t> End();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string impossible_;
};
