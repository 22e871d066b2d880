// The global operator new and delete on malloc and free, refusing from a size on; and the count of every
// allocation, through the sanitizer's allocation hook in the sanitized build, by standing in for malloc and
// its kin in front of the C library otherwise.
#include "AllocationHook.h"

#include <cerrno>
#include <cstdlib>
#include <new>

namespace {

thread_local bool counting = false;
std::uint64_t allocations = 0;

thread_local std::size_t failFrom = 0; // 0: nothing fails
thread_local std::size_t spare = 0;    // large allocations still to succeed
std::size_t refused = 0;

void Note()
{
    if (counting)
        ++allocations;
}

// Counted where malloc is, as every other allocation.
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

void AllocationCounter::Start()
{
    counting = true;
}

void AllocationCounter::Stop()
{
    counting = false;
}

std::uint64_t AllocationCounter::Count()
{
    return allocations;
}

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

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's hook, declared here: GCC ships the runtime but not this header.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onAllocation)(const volatile void*, std::size_t),
                                                        void (*onFree)(const volatile void*));

namespace {

void OnAllocation(const volatile void*, std::size_t)
{
    Note();
}

void OnFree(const volatile void*) {}

// Installed before main, so that no allocation of the test goes unseen.
[[maybe_unused]] const int hooksInstalled = __sanitizer_install_malloc_and_free_hooks(OnAllocation, OnFree);

} // namespace
#else
// The C library's own entry points, which the stand-ins below forward to.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* block);

void* malloc(std::size_t size)
{
    Note();
    return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size)
{
    Note();
    return __libc_calloc(count, size);
}

void* realloc(void* block, std::size_t size)
{
    Note();
    return __libc_realloc(block, size);
}

void* memalign(std::size_t alignment, std::size_t size)
{
    Note();
    return __libc_memalign(alignment, size);
}

void* aligned_alloc(std::size_t alignment, std::size_t size)
{
    Note();
    return __libc_memalign(alignment, size);
}

int posix_memalign(void** block, std::size_t alignment, std::size_t size)
{
    Note();
    *block = __libc_memalign(alignment, size);
    return *block != nullptr ? 0 : ENOMEM;
}

void free(void* block)
{
    __libc_free(block);
}
}
#endif
