// The ring's bookkeeping against a server that reads puts in order and answers only the completions
// asked for: a segment counts as read only once it is, and a wait is answered by a put already made.
#include "PutLedger.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Puts in the order sent, read by the server one at a time when the client waits.
class InOrderServer {
public:
    void Sent(int segment, bool asked) { sent_.push_back({segment, asked}); }

    // Reads the next unread put and answers it if asked; false when nothing is left to read.
    bool ReadOne(PutLedger& ledger)
    {
        if (read_ == sent_.size())
            return false;
        const Put& put = sent_[read_++];
        if (put.asked)
            ledger.Completed(put.segment);
        return true;
    }
    // The number of the last put read, counting from 1.
    std::size_t ReadUpTo() const { return read_; }

private:
    struct Put {
        int segment;
        bool asked;
    };
    std::vector<Put> sent_;
    std::size_t read_ = 0;
};

struct RingCase {
    std::string name;
    int segments, putsPerCompletion;
};

class PutLedgerTest : public testing::TestWithParam<RingCase> {};

TEST_P(PutLedgerTest, EverySegmentComesRoundReadAfterWaitsTheServerCanAnswer)
{
    const RingCase& c = GetParam();
    PutLedger ledger(c.segments, c.putsPerCompletion);
    InOrderServer server;
    std::vector<std::size_t> lastPut(std::size_t(c.segments), 0);
    int asked = 0;
    constexpr int kPuts = 200;
    for (int put = 1; put <= kPuts; ++put) {
        const int segment = ledger.Next();
        while (!ledger.IsRead(segment)) {
            // The client sends up to the answering put and waits: it must be one already put, and the
            // segment must count as read once the server has read that far.
            ASSERT_LT(ledger.AnsweringPut(segment), std::uint64_t(put)) << "put " << put << " waits on a later put";
            ASSERT_LT(server.ReadUpTo(), ledger.AnsweringPut(segment)) << "put " << put << " waits though answered";
            ASSERT_TRUE(server.ReadOne(ledger)) << "put " << put << " waits for a completion nobody asked for";
        }
        ASSERT_LE(lastPut[std::size_t(segment)], server.ReadUpTo()) << "put " << put << " overwrites unread pixels";
        const bool ask = ledger.Put();
        asked += ask ? 1 : 0;
        server.Sent(segment, ask);
        lastPut[std::size_t(segment)] = std::size_t(put);
    }
    EXPECT_EQ(asked, kPuts / c.putsPerCompletion);
}

INSTANTIATE_TEST_SUITE_P(Table, PutLedgerTest,
                         testing::Values(RingCase{"OneSegmentWaitingEveryPut", 1, 1}, RingCase{"EightEveryFourth", 8, 4},
                                         RingCase{"EightEveryEighth", 8, 8}, RingCase{"ThirtyTwoEverySixteenth", 32, 16},
                                         RingCase{"OddRingEveryThird", 5, 3}),
                         [](const testing::TestParamInfo<RingCase>& row) { return row.param.name; });

TEST(PutLedger, RefusesARingWhereASegmentCouldComeRoundWithNoCompletionAsked)
{
    EXPECT_THROW(PutLedger(4, 5), std::invalid_argument);
    EXPECT_THROW(PutLedger(0, 1), std::invalid_argument);
}

} // namespace
