// What a program may learn of the window system it runs on: its name and screen, how the form presents,
// the pixels its client area shows, and a call once the form's window is on the screen.
#pragma once

#include "PixelBuffer.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

class TCustomForm;

// A fact that may be unknown, with why where that helps.
template <typename Value>
struct Known {
    std::optional<Value> value;
    std::string unknownBecause;
};

struct WindowSystemDescription {
    // "X11 VENDOR RELEASE" for an X server, "Wayland", or the toolkit's name of its platform.
    std::string name;
    int screenWidth = 0;
    int screenHeight = 0;
    int screenDepth = 0;
    // The toolkit's version at run time, "6.4.2".
    std::string toolkitVersion;
    // The X server's vendor string and its release, decoded where the vendor's scheme is known.
    Known<std::string> serverVendor;
    Known<std::string> serverRelease;
    // The name the window manager gives itself, and whether a compositing manager runs.
    Known<std::string> windowManager;
    Known<bool> compositing;
    // Of the screen's output, in hertz, from its mode's timings.
    Known<double> refreshRate;
};

// Needs the Application.
WindowSystemDescription DescribeWindowSystem();

// The X server's release number as its vendor means it: the X.Org Foundation's 12101007 is 21.1.7 and
// 12011000 is 1.20.11; another vendor's number as it is.
std::string DecodedServerRelease(std::string_view vendor, std::uint32_t release);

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
