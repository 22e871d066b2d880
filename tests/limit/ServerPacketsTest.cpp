// The packets of the frames' connection told apart however the socket cuts them: errors and events of 32
// bytes, replies longer by their length field, and only replies counted.
#include "ServerPackets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// A packet of the given type; a reply or generic event carries extraWords more words and says so, where
// the bytes of an error or a plain event's length field hold anything.
std::vector<std::uint8_t> Packet(std::uint8_t type, std::uint32_t extraWords = 0)
{
    std::vector<std::uint8_t> bytes(32 + 4 * std::size_t(extraWords), 0xA5);
    bytes[0] = type;
    if (type == 1 || type == 35)
        for (int i = 0; i < 4; ++i)
            bytes[std::size_t(4 + i)] = std::uint8_t(extraWords >> (8 * i));
    return bytes;
}

std::vector<std::uint8_t> Stream(std::initializer_list<std::vector<std::uint8_t>> packets)
{
    std::vector<std::uint8_t> bytes;
    for (const auto& packet : packets)
        bytes.insert(bytes.end(), packet.begin(), packet.end());
    return bytes;
}

// Feeds the stream in pieces of the given size; returns the replies counted over all of them.
int RepliesInPieces(const std::vector<std::uint8_t>& stream, std::size_t piece)
{
    ServerPackets packets;
    int replies = 0;
    for (std::size_t at = 0; at < stream.size(); at += piece)
        replies += packets.Take({stream.data() + at, std::min(piece, stream.size() - at)});
    return replies;
}

TEST(ServerPacketsTest, CountsRepliesAmongErrorsAndEventsHoweverTheBytesAreCut)
{
    // An error, a MappingNotify sent by another client (top bit set), a reply with 2 words more whose
    // extra bytes look like a reply's head, a generic event with 1 word more, and a plain reply.
    auto longReply = Packet(1, 2);
    longReply[32] = 1;
    const auto stream = Stream({Packet(0), Packet(34 | 0x80), longReply, Packet(35, 1), Packet(1)});
    for (const std::size_t piece : {std::size_t{1}, std::size_t{3}, std::size_t{7}, std::size_t{32}, stream.size()})
        EXPECT_EQ(RepliesInPieces(stream, piece), 2) << "pieces of " << piece;
}

TEST(ServerPacketsTest, CountsAReplyOnlyOnceItsLastByteIsIn)
{
    const auto reply = Packet(1, 1);
    ServerPackets packets;
    EXPECT_EQ(packets.Take({reply.data(), reply.size() - 1}), 0);
    EXPECT_EQ(packets.Take({reply.data() + reply.size() - 1, 1}), 1);
    // The next packet starts afresh.
    const auto error = Packet(0);
    EXPECT_EQ(packets.Take(error), 0);
    EXPECT_EQ(packets.Take(Packet(1)), 1);
}

} // namespace
