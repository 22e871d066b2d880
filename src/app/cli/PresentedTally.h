// The presented frames of a stretch of a run, as the report counts them: what the window system drew,
// and the frames that drew nothing in view.
#pragma once

#include "PresentedFrames.h"
#include "RunReport.h"

#include <string>

class TCustomForm;

class PresentedTally {
public:
    // Once the form's window shows.
    explicit PresentedTally(const TCustomForm& form) : frames_(form) {}

    // Empty while frames can be counted; else why not.
    const std::string& Impossible() const { return frames_.Impossible(); }

    // The frame drawn next is the stretch's first.
    void Begin();
    // A frame has been drawn and its pump begins, whose handlers may move the sprite: whether the frame
    // drew anything in view is settled now.
    void FrameDrawn();
    // After that frame's pump: the frame is counted into count.
    void FrameEnded(PresentedCount& count);
    // The stretch is over: what the window system drew of it, or why that is unknown, into count.
    // Nothing while no stretch is under way.
    void End(PresentedCount& count);

private:
    PresentedFrames frames_;
    bool counting_ = false;
    bool frameOutOfView_ = false;
};
