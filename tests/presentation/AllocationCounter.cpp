// Sees every allocation of the process, C's and C++'s alike: through the sanitizer's allocation hook in
// the sanitized build, by standing in for malloc and its kin in front of the C library otherwise.
#include "AllocationCounter.h"

#include <cerrno>
#include <cstddef>

namespace {

thread_local bool counting = false;
std::uint64_t allocations = 0;

void Note()
{
    if (counting)
        ++allocations;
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
