#include "FrameConnection.h"

#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace {

[[noreturn]] void Lost()
{
    throw std::runtime_error("the X server closed the frames' connection");
}

} // namespace

FrameConnection::FrameConnection(Display* display)
    : connection_(xcb_connect(DisplayString(display), nullptr)), socket_(xcb_get_file_descriptor(connection_))
{
    // XCB makes the connection, its authorization and its set-up; after that it is never asked to write or
    // read on it, so its count of requests stays at none.
    if (xcb_connection_has_error(connection_) != 0) {
        xcb_disconnect(connection_);
        throw std::runtime_error("cannot open a second connection to the X display");
    }
}

FrameConnection::~FrameConnection()
{
    xcb_disconnect(connection_);
}

void FrameConnection::Queue(const void* request, std::size_t bytes)
{
    if (queued_ + bytes > queue_.size())
        Send();
    std::memcpy(queue_.data() + queued_, request, bytes);
    queued_ += bytes;
}

void FrameConnection::Send()
{
    std::size_t written = 0;
    while (written < queued_) {
        // No SIGPIPE: a server that went away is an error of the run, reported as such.
        const ssize_t count = send(socket_, queue_.data() + written, queued_ - written, MSG_NOSIGNAL);
        if (count > 0)
            written += std::size_t(count);
        else if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            WaitForRoom();
        else if (count < 0 && errno == EINTR)
            continue;
        else
            Lost();
    }
    queued_ = 0;
}

void FrameConnection::RoundTrip()
{
    // GetInputFocus: the one request of this connection with a reply.
    const std::uint8_t request[4] = {XCB_GET_INPUT_FOCUS, 0, 1, 0};
    Queue(request, sizeof request);
    Send();
    while (Read(true) == 0) {
    }
}

void FrameConnection::WaitForRoom()
{
    // The server may be writing to this connection too, and wait for it to be read.
    pollfd socket{socket_, POLLOUT | POLLIN, 0};
    if (poll(&socket, 1, -1) < 0 && errno != EINTR)
        Lost();
    if ((socket.revents & POLLIN) != 0)
        Read(false);
    else if ((socket.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0)
        Lost();
}

int FrameConnection::Read(bool wait)
{
    std::uint8_t bytes[4096];
    for (;;) {
        const ssize_t count = recv(socket_, bytes, sizeof bytes, MSG_DONTWAIT);
        if (count > 0)
            return packets_.Take({bytes, std::size_t(count)});
        if (count == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
            Lost();
        if (!wait)
            return 0;
        pollfd socket{socket_, POLLIN, 0};
        if (poll(&socket, 1, -1) < 0 && errno != EINTR)
            Lost();
    }
}
