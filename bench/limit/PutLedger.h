// The bookkeeping of a ring of shared-memory slots: which slot the next frame goes to, which puts a fence
// follows, and whether a slot's last put has been read. The server carries out one client's requests in
// order, so a fence it has painted tells that every put before it has been read.
#pragma once

#include <cstdint>
#include <vector>

class PutLedger {
public:
    // A fence follows every putsPerFence-th put; at most slots, so that a slot that comes round unread
    // always has a fence on its way.
    PutLedger(int slots, int putsPerFence);

    int Slots() const { return int(lastPut_.size()); }

    // The slot of the next put.
    int Next() const { return int(puts_ % lastPut_.size()); }
    // True once the server has read the last put from the slot.
    bool IsRead(int slot) const { return lastPut_[std::size_t(slot)] <= readUpTo_; }
    // Records a put into Next(); true when a fence is to follow it.
    bool Put();
    // How many puts were recorded.
    std::uint64_t Puts() const { return puts_; }
    // The number of the put whose fence will tell that the slot has been read: its last put or the first
    // one after it that a fence follows.
    std::uint64_t AnsweringPut(int slot) const;

    // What a fence behind a put paints: the put's number in the fence pixel's 24 bits.
    static std::uint32_t FenceValue(std::uint64_t put) { return std::uint32_t(put) & kFenceMask; }
    // The fence pixel shows this value: every put up to the one that painted it has been read. Numbers
    // wrap at 24 bits; the put meant is the latest one recorded that has those bits.
    void FenceShows(std::uint32_t value);

private:
    static constexpr std::uint32_t kFenceMask = 0xFFFFFF;

    int putsPerFence_;
    // Puts are numbered from 1; 0 stands for none.
    std::uint64_t puts_ = 0;
    std::uint64_t readUpTo_ = 0;
    std::vector<std::uint64_t> lastPut_;
};
