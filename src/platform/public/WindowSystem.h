// What a program may learn of the window system it runs on: its name and screen, how the form presents,
// the pixels its client area shows, and a call once the form's window is on the screen.
#pragma once

#include "PixelBuffer.h"

#include <functional>
#include <string>

class TCustomForm;

struct WindowSystemDescription {
    // "X11 VENDOR RELEASE" for an X server, "Wayland", or the toolkit's name of its platform.
    std::string name;
    int screenWidth = 0;
    int screenHeight = 0;
    int screenDepth = 0;
};

// Needs the Application.
WindowSystemDescription DescribeWindowSystem();

// "shared memory" where the form's client area is presented through it, else "toolkit".
std::string PresentationPath(const TCustomForm& form);

// Runs the call once, from the event loop, as soon as the form's window is shown and exposed. A failure
// in it is reported as every handler's is.
void CallWhenShown(TCustomForm& form, std::function<void()> call);

struct ClientAreaPixels {
    PixelBuffer pixels;
    // Empty when the pixels were read; else why they cannot be.
    std::string impossible;
};

// The client area's pixels as the window system holds them now, after every queued present.
ClientAreaPixels ReadClientArea(const TCustomForm& form);
