// An XCB reply owned as XCB hands it out: freed with free() when it goes.
#pragma once

#include <cstdlib>
#include <memory>

template <typename Reply>
using XcbReply = std::unique_ptr<Reply, decltype(&std::free)>;

// Takes the reply, which may be null (the request failed).
template <typename Reply>
XcbReply<Reply> OwnReply(Reply* reply)
{
    return XcbReply<Reply>(reply, &std::free);
}
