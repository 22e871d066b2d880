/*
 * Cuts a byte stream into packets and counts the replies completed. Take gathers the head, works
 * out from it how much follows, then skips that much. The progress is kept in members, so a packet
 * may spread over several calls.
 */
#include "ServerPackets.h"

#include <algorithm>

namespace {

constexpr std::uint8_t kReply = 1;
constexpr std::uint8_t kGenericEvent = 35;
constexpr std::size_t kPacketBytes = 32;

// The packet's type; the top bit of an event's type says that another client sent it.
std::uint8_t TypeOf(const std::uint8_t* head)
{
    return head[0] & 0x7F;
}

} // namespace

int ServerPackets::Take(std::span<const std::uint8_t> bytes)
{
    int replies = 0;
    while (!bytes.empty()) {
        if (headRead_ < sizeof head_) {
            const std::size_t part = std::min(sizeof head_ - headRead_, bytes.size());
            std::copy_n(bytes.begin(), part, head_ + headRead_);
            headRead_ += part;
            bytes = bytes.subspan(part);
            if (headRead_ < sizeof head_)
                break;
            const bool extended = TypeOf(head_) == kReply || TypeOf(head_) == kGenericEvent;
            const std::uint32_t length = std::uint32_t(head_[4]) | std::uint32_t(head_[5]) << 8 |
                                         std::uint32_t(head_[6]) << 16 | std::uint32_t(head_[7]) << 24;
            // 24 of the 32 bytes follow the head; a reply with length 2 leaves 24 + 8 = 32. In
            // other packets these bytes are no length, so they are ignored.
            rest_ = kPacketBytes - sizeof head_ + (extended ? std::size_t(length) * 4 : 0);
        }
        const std::size_t part = std::min(rest_, bytes.size());
        rest_ -= part;
        bytes = bytes.subspan(part);
        if (rest_ == 0) {
            replies += TypeOf(head_) == kReply ? 1 : 0;
            headRead_ = 0;
        }
    }
    return replies;
}
