// Counts the heap allocations that the main thread makes while counting is on.
#pragma once

#include <cstdint>

namespace AllocationCounter {

// Every allocation of the calling thread from now on counts, until Stop.
void Start();
void Stop();
std::uint64_t Count();

} // namespace AllocationCounter
