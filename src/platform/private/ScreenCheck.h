// Whether the toolkit can paint the screen it opened, asked before any window shows.
#pragma once

#include "Exception.h"

#include <string>

// The toolkit paints into images of the screen's pixel format and has none for some screens (8 bits a
// pixel, through a colour table): its windows would stay black while it warns on every paint.
class UnpaintableScreen : public Exception {
public:
    using Exception::Exception;
};

// Throws UnpaintableScreen, worded for the user, where the toolkit could not paint a window on the
// primary screen. Needs the toolkit started.
void CheckScreenPaintable();

// The failure said on the standard error and, on X11, in a box the X server draws itself, since the
// toolkit's own box would stay black too. Returns once the box is dismissed.
void ReportUnpaintableScreen(const std::string& title, const UnpaintableScreen& failure);
