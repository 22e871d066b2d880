// The allocator hook itself: it sees C's and C++'s allocations of the calling thread while on, and refuses
// from the size it is given, so that a test that counts no allocation, or none refused, can trust it.
#include "AllocationHook.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <thread>

namespace {

// Where the blocks go, so that the compiler cannot leave out an allocation whose block is never used.
void* volatile kept = nullptr;

void MallocAndFree()
{
    kept = std::malloc(16);
    std::free(kept);
}

void NewAndDelete(std::size_t bytes)
{
    char* block = new char[bytes];
    kept = block;
    delete[] block;
}

TEST(AllocationCounter, CountsTheCallingThreadsAllocationsWhileOn)
{
    const std::uint64_t before = AllocationCounter::Count();
    AllocationCounter::Start();
    MallocAndFree();
    NewAndDelete(16);
    AllocationCounter::Stop();
    EXPECT_EQ(AllocationCounter::Count() - before, 2u) << "one malloc, one operator new";

    MallocAndFree();
    EXPECT_EQ(AllocationCounter::Count() - before, 2u) << "counted while off";
}

TEST(AllocationCounter, LeavesOtherThreadsOut)
{
    std::atomic<int> step = 0;
    std::thread other([&] {
        while (step.load() != 1) {
        }
        for (int i = 0; i < 100; ++i)
            MallocAndFree();
        step = 2;
    });
    const std::uint64_t before = AllocationCounter::Count();
    AllocationCounter::Start();
    step = 1;
    while (step.load() != 2) {
    }
    AllocationCounter::Stop();
    other.join();
    EXPECT_EQ(AllocationCounter::Count() - before, 0u);
}

TEST(FailingAllocations, RefusesFromTheSizeOnAfterTheSparedOnes)
{
    const std::size_t refusedBefore = FailingAllocations::Refused();
    {
        const FailingAllocations fault(1000, 1);
        EXPECT_NO_THROW(NewAndDelete(999)) << "smaller than the size";
        EXPECT_NO_THROW(NewAndDelete(1000)) << "the one spared";
        EXPECT_THROW(NewAndDelete(1000), std::bad_alloc);
        EXPECT_EQ(new (std::nothrow) char[5000], nullptr);
    }
    EXPECT_EQ(FailingAllocations::Refused() - refusedBefore, 2u);
    EXPECT_NO_THROW(NewAndDelete(5000)) << "after the fault has ended";
}

} // namespace
