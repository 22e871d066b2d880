// What an X server sends on a connection that asks for one reply at a time: errors and events of 32
// bytes, and replies of 32 bytes and four times their length field more. Bytes arrive as the socket gives
// them, packets cut anywhere; this tells where each ends and counts the replies. Lengths in the byte
// order of this machine, which the connection declared.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

class ServerPackets {
public:
    // Takes the next bytes read; returns how many replies ended in them.
    int Take(std::span<const std::uint8_t> bytes);

private:
    // The first 8 bytes of the packet being read: its type and, for a reply or a generic event, its length.
    std::uint8_t head_[8] = {};
    std::size_t headRead_ = 0;
    // What is left of the packet after its head.
    std::size_t rest_ = 0;
};
