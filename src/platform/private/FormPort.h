// What the application asks of a form's window, so that it needs to know neither the form nor Qt's window.
#pragma once

#include <string>

class FormPort {
public:
    // Shows the window in its form's window state.
    virtual void ShowForm() = 0;
    // Ends the window's frame: what it drew is queued for the window system, unsent.
    virtual void EndFrame() = 0;
    // Ends the frame and sends everything queued for the window.
    virtual void Flush() = 0;
    // A failure report over the window once it shows; before, centred on the screen.
    virtual void ShowCriticalBox(const std::string& title, const std::string& message) = 0;

protected:
    ~FormPort() = default;
};
