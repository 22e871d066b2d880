// How the client area's pixels reach the window system, chosen once per window (PresenterFactory).
//
// A presenter is a frame's output (FrameComposer.h): it hands out memory for rows of the frame's box and
// shows the parts drawn into them. It also follows the client area's size.
#pragma once

#include "FrameComposer.h"

class Presenter : public FrameOutput {
public:
    Presenter() = default;
    virtual ~Presenter() = default;
    Presenter(const Presenter&) = delete;
    Presenter& operator=(const Presenter&) = delete;

    // The client area has this size now. Area follows it. A presenter that keeps the window's pixels
    // shows the colour in the new parts, and throws where it cannot have them at that size: it then
    // keeps the size it had, and does not try that size again until another comes.
    virtual void Resize(int width, int height, TColor color) = 0;
};
