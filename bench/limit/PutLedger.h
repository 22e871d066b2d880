// The bookkeeping of a ring of shared-memory segments: which segment the next frame goes to, which puts
// ask the server for a completion, and whether a segment's last put has been read. The server carries
// out one client's requests in order, so one completion tells that every put before it has been read.
#pragma once

#include <cstdint>
#include <vector>

class PutLedger {
public:
    // A completion is asked for on every putsPerCompletion-th put; at most segments, so that a segment
    // that comes round unread always has a completion on its way.
    PutLedger(int segments, int putsPerCompletion);

    int Segments() const { return int(lastPut_.size()); }

    // The segment of the next put.
    int Next() const { return int(puts_ % lastPut_.size()); }
    // True once the server has read the last put from the segment.
    bool IsRead(int segment) const { return lastPut_[std::size_t(segment)] <= readUpTo_; }
    // Records a put from Next(); true when it asks for a completion.
    bool Put();
    // How many puts were recorded.
    std::uint64_t Puts() const { return puts_; }
    // The number of the put whose completion will tell that the segment has been read: its last put or
    // the first one after it that asks.
    std::uint64_t AnsweringPut(int segment) const;
    // Takes a completion for a put from the segment.
    void Completed(int segment);

private:
    int putsPerCompletion_;
    // Puts are numbered from 1; 0 stands for none.
    std::uint64_t puts_ = 0;
    std::uint64_t readUpTo_ = 0;
    std::vector<std::uint64_t> lastPut_;
    // Per segment, the number of the put whose completion is on its way, 0 for none.
    std::vector<std::uint64_t> asked_;
};
