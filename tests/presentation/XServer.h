// An X server of the test's own (Xvfb), started on a free display and stopped with the test.
#pragma once

#include <string>
#include <sys/types.h>

class XServer {
public:
    // Starts Xvfb with one 1280x1024x24 screen; Running() tells whether it came up.
    XServer();
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    bool Running() const { return !display_.empty(); }
    // ":N", for DISPLAY.
    const std::string& Display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};
