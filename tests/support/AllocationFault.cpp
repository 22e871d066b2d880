// The global operator new and delete on malloc and free, with a size from which allocations fail.
#include "AllocationFault.h"

#include <cstdlib>
#include <new>

namespace {

thread_local std::size_t failFrom = 0; // 0: nothing fails
thread_local std::size_t spare = 0;    // large allocations still to succeed
std::size_t refused = 0;

void* Allocate(std::size_t size)
{
    if (failFrom != 0 && size >= failFrom) {
        if (spare == 0) {
            ++refused;
            throw std::bad_alloc();
        }
        --spare;
    }
    // malloc(0) may return null; operator new must not.
    if (void* block = std::malloc(size != 0 ? size : 1))
        return block;
    throw std::bad_alloc();
}

} // namespace

FailingAllocations::FailingAllocations(std::size_t bytes, std::size_t spared)
{
    failFrom = bytes;
    spare = spared;
}

FailingAllocations::~FailingAllocations()
{
    failFrom = 0;
}

std::size_t FailingAllocations::Refused()
{
    return refused;
}

// Every unaligned form, so that no block from malloc reaches the sanitizer's own operator delete (which
// would report a mismatch). The aligned forms stay the runtime's, as pairs of their own.
void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }
