// The tests' one hook into the allocator: it counts a thread's allocations, and makes large ones fail on purpose.
#pragma once

#include <cstddef>
#include <cstdint>

// Linking AllocationHook.cpp replaces the global operator new and delete with forms on malloc and free
// that can refuse, and sees every allocation of the process, C's and C++'s alike, where malloc is.

namespace AllocationCounter {

// Every allocation of the calling thread from now on counts, until Stop.
void Start();
void Stop();
std::uint64_t Count();

} // namespace AllocationCounter

// While an instance lives, every operator new of the calling thread that asks for at least `bytes`
// throws std::bad_alloc, but for the first `spared` of them, which succeed (memory that runs out part
// of the way through).
class FailingAllocations {
public:
    explicit FailingAllocations(std::size_t bytes, std::size_t spared = 0);
    ~FailingAllocations();
    FailingAllocations(const FailingAllocations&) = delete;
    FailingAllocations& operator=(const FailingAllocations&) = delete;

    // How many allocations were refused: a test that expects a failure checks that one was made.
    static std::size_t Refused();
};
