// The toolkit's connection to the window system, on which the layer queues requests of its own.
#pragma once

struct xcb_connection_t;

class ToolkitConnection {
public:
    // Qt's connection on X11; none elsewhere, where the toolkit sends everything itself.
    ToolkitConnection();

    // Sends what is queued. Qt notices a broken connection only in its event dispatch: this tells first,
    // and ends the program as Qt would (EndForLostConnection).
    void Send() noexcept;

private:
    xcb_connection_t* x11_ = nullptr;
};
