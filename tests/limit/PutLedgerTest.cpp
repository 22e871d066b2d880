// The ring's bookkeeping against a server that reads puts in order and paints only the fences sent: a
// slot counts as read only once it is, a wait is answered by a put already made, and the fence's 24 bits
// are read across their wrap.
#include "PutLedger.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Puts in the order sent, read by the server one at a time when the client waits.
class InOrderServer {
public:
    void Sent(bool fenced) { fenced_.push_back(fenced); }

    // Reads the next unread put and paints the fence behind it, if one was sent; false when nothing is
    // left to read.
    bool ReadOne(PutLedger& ledger)
    {
        if (read_ == fenced_.size())
            return false;
        ++read_;
        if (fenced_[read_ - 1])
            ledger.FenceShows(PutLedger::FenceValue(read_));
        return true;
    }
    // The number of the last put read, counting from 1.
    std::size_t ReadUpTo() const { return read_; }

private:
    std::vector<bool> fenced_;
    std::size_t read_ = 0;
};

struct RingCase {
    std::string name;
    int slots, putsPerFence;
};

class PutLedgerTest : public testing::TestWithParam<RingCase> {};

TEST_P(PutLedgerTest, EverySlotComesRoundReadAfterWaitsTheServerCanAnswer)
{
    const RingCase& c = GetParam();
    PutLedger ledger(c.slots, c.putsPerFence);
    InOrderServer server;
    std::vector<std::size_t> lastPut(std::size_t(c.slots), 0);
    int fences = 0;
    constexpr int kPuts = 200;
    for (int put = 1; put <= kPuts; ++put) {
        const int slot = ledger.Next();
        while (!ledger.IsRead(slot)) {
            // The client sends up to the answering put and waits: it must be one already put, and the
            // slot must count as read once the server has read that far.
            ASSERT_LT(ledger.AnsweringPut(slot), std::uint64_t(put)) << "put " << put << " waits on a later put";
            ASSERT_LT(server.ReadUpTo(), ledger.AnsweringPut(slot)) << "put " << put << " waits though answered";
            ASSERT_TRUE(server.ReadOne(ledger)) << "put " << put << " waits for a fence nobody sent";
        }
        ASSERT_LE(lastPut[std::size_t(slot)], server.ReadUpTo()) << "put " << put << " overwrites unread pixels";
        const bool fenced = ledger.Put();
        fences += fenced ? 1 : 0;
        server.Sent(fenced);
        lastPut[std::size_t(slot)] = std::size_t(put);
    }
    EXPECT_EQ(fences, kPuts / c.putsPerFence);
}

INSTANTIATE_TEST_SUITE_P(Table, PutLedgerTest,
                         testing::Values(RingCase{"OneSegmentWaitingEveryPut", 1, 1}, RingCase{"EightEveryFourth", 8, 4},
                                         RingCase{"EightEveryEighth", 8, 8}, RingCase{"ThirtyTwoEverySixteenth", 32, 16},
                                         RingCase{"OddRingEveryThird", 5, 3}),
                         [](const testing::TestParamInfo<RingCase>& row) { return row.param.name; });

// The fence pixel holds the low 24 bits of a put's number: across the wrap, what it shows still names the
// latest put with those bits, and a value that names no put yet (the pixel's first 0) counts nothing read.
TEST(PutLedger, FenceValuesWrapAt24Bits)
{
    constexpr std::uint64_t kWrap = std::uint64_t{1} << 24;
    PutLedger ledger(4, 4);
    ledger.FenceShows(0);
    ledger.FenceShows(PutLedger::FenceValue(3));
    ledger.Put();
    EXPECT_FALSE(ledger.IsRead(0)) << "a fence from no put read the first";
    while (ledger.Puts() < kWrap + 2)
        ledger.Put();
    // Put kWrap - 1 went into slot 2, kWrap + 1 into slot 0, kWrap + 2 into slot 1, whose fence shows 2.
    ledger.FenceShows(PutLedger::FenceValue(kWrap - 1));
    EXPECT_TRUE(ledger.IsRead(2)) << "the fence of put kWrap - 1, from before the wrap";
    EXPECT_FALSE(ledger.IsRead(0));
    EXPECT_FALSE(ledger.IsRead(1));
    ledger.FenceShows(PutLedger::FenceValue(kWrap + 1));
    EXPECT_TRUE(ledger.IsRead(0)) << "put kWrap + 1, in slot 0, is read";
    EXPECT_FALSE(ledger.IsRead(1));
    ledger.FenceShows(PutLedger::FenceValue(kWrap + 2));
    EXPECT_TRUE(ledger.IsRead(1));
}

TEST(PutLedger, RefusesARingWhereASlotCouldComeRoundWithNoFenceSent)
{
    EXPECT_THROW(PutLedger(4, 5), std::invalid_argument);
    EXPECT_THROW(PutLedger(0, 1), std::invalid_argument);
}

} // namespace
