// The one top-level window: maximized or of a given client size, closable, titled, aware of its frame.
#pragma once

#include <X11/Xlib.h>

#include <string_view>

class LimitWindow {
public:
    // clientWidth 0 asks the window manager for a maximized window.
    LimitWindow(Display* display, int clientWidth, int clientHeight);
    ~LimitWindow();
    LimitWindow(const LimitWindow&) = delete;
    LimitWindow& operator=(const LimitWindow&) = delete;

    Window Id() const { return window_; }
    GC Gc() const { return gc_; }
    void Show() const;

    // Sets WM_NAME and _NET_WM_NAME.
    void SetTitle(std::string_view title) const;

    bool IsCloseRequest(const XEvent& event) const;
    // Takes a size change or a new frame from the window manager; true when the client size changed.
    bool TakeGeometry(const XEvent& event);

    int ClientWidth() const { return clientWidth_; }
    int ClientHeight() const { return clientHeight_; }
    // The whole window with the window manager's frame and title bar.
    int OuterWidth() const { return clientWidth_ + frameLeft_ + frameRight_; }
    int OuterHeight() const { return clientHeight_ + frameTop_ + frameBottom_; }

private:
    void ReadFrameExtents();

    Display* display_;
    Window window_;
    GC gc_;
    Atom deleteWindow_;
    Atom protocols_;
    Atom frameExtents_;
    Atom netWmName_;
    Atom utf8String_;
    int clientWidth_;
    int clientHeight_;
    int frameLeft_ = 0, frameRight_ = 0, frameTop_ = 0, frameBottom_ = 0;
};
