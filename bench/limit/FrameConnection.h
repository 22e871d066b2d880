// A connection to the X server for the frames alone, whose requests go straight to its socket. XCB polls
// the socket before every write, to read what came in and to wait for room: a system call more for every
// frame sent, about a quarter of the frame at the smallest sizes. This writes at once, and waits (and
// reads) only when the socket is full.
//
// The server carries out one connection's requests in order, but not those of two connections: what the
// frames use (the window, the segment, graphics contexts) is made on the display's connection, and must
// have been carried out there before the first frame names it.
#pragma once

#include "ServerPackets.h"

#include <X11/Xlib.h>
#include <xcb/xcb.h>

#include <array>
#include <cstddef>
#include <cstdint>

class FrameConnection {
public:
    // Connects to the display's server. Throws std::runtime_error when it cannot.
    explicit FrameConnection(Display* display);
    ~FrameConnection();
    FrameConnection(const FrameConnection&) = delete;
    FrameConnection& operator=(const FrameConnection&) = delete;

    // Queues a request of that many bytes, a multiple of four and at most 256.
    void Queue(const void* request, std::size_t bytes);
    // Writes what is queued. Throws std::runtime_error when the server has gone.
    void Send();
    // Sends what is queued and returns once the server has carried it out.
    void RoundTrip();

private:
    // Waits until the socket can take more, reading what the server sent meanwhile.
    void WaitForRoom();
    // Reads what the server sent, waiting for it if wait; returns the replies that ended in it.
    int Read(bool wait);

    xcb_connection_t* connection_;
    int socket_;
    std::array<std::uint8_t, 16384> queue_{};
    std::size_t queued_ = 0;
    ServerPackets packets_;
};
