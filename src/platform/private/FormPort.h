// What the application asks of a form's window, so that it needs to know neither the form nor Qt's window.
#pragma once

#include <string>

class FormPort {
public:
    // Shows the window in its form's window state.
    virtual void ShowForm() = 0;
    // Queues the drawing the window holds for the end of the frame, without sending it.
    virtual void EndFrame() noexcept = 0;
    // Queues the held drawing and sends everything the window's presenter queued.
    virtual void Flush() noexcept = 0;
    // A failure report over the window once it shows; before, centred on the screen.
    virtual void ShowCriticalBox(const std::string& title, const std::string& message) = 0;

protected:
    ~FormPort() = default;
};
