// Makes large C++ allocations fail on purpose, for tests of what running out of memory leads to.
#pragma once

#include <cstddef>

// While an instance lives, every operator new of the calling thread that asks for at least `bytes`
// throws std::bad_alloc, but for the first `spared` of them, which succeed (memory that runs out part
// of the way through). Linking AllocationFault.cpp replaces the global operator new and delete.
class FailingAllocations {
public:
    explicit FailingAllocations(std::size_t bytes, std::size_t spared = 0);
    ~FailingAllocations();
    FailingAllocations(const FailingAllocations&) = delete;
    FailingAllocations& operator=(const FailingAllocations&) = delete;

    // How many allocations were refused: a test that expects a failure checks that one was made.
    static std::size_t Refused();
};
