// The failure report's box: the critical icon, the report's text and one OK button.
#pragma once

#include <string>

class QWidget;

// Shows the box over parent (none: centred on the screen) and returns once it is dismissed.
void ShowCriticalBox(const std::string& title, const std::string& message, QWidget* parent);
