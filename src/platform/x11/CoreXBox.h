// A message box drawn with the X server's own requests, for a screen whose pixels the toolkit cannot paint.
#pragma once

#include <string>

// Connects to the X server named by display and shows a box with the title, the message (wrapped) and
// an OK button, drawn in the core font with the screen's black and white, which every depth has. Returns
// once OK is clicked, Return, Enter, Escape or Space is pressed or the window is closed: true; false
// where no X server answers or it has no "fixed" font, and nothing was shown.
bool ShowCoreXBox(const std::string& display, const std::string& title, const std::string& message);
