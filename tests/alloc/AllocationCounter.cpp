#include "AllocationCounter.h"

#include <atomic>
#include <cerrno>
#include <cstddef>

// glibc's own allocator, which the wrappers below forward to.
extern "C"
{
    void* __libc_malloc (size_t);
    void* __libc_calloc (size_t, size_t);
    void* __libc_realloc (void*, size_t);
    void* __libc_memalign (size_t, size_t);
    void __libc_free (void*);
}

namespace
{
    // Plain thread-locals with constant initialisers live in static TLS: reading them never allocates.
    thread_local bool watching = false;
    thread_local std::int64_t threadAllocations = 0;
    thread_local std::int64_t threadReleases = 0;

    std::atomic<std::int64_t> totalAllocations { 0 };
    std::atomic<std::int64_t> totalReleases { 0 };

    inline void noteAllocation() noexcept
    {
        if (watching)
        {
            ++threadAllocations;
            totalAllocations.fetch_add (1, std::memory_order_relaxed);
        }
    }

    inline void noteRelease (void* pointer) noexcept
    {
        if (watching && pointer != nullptr)
        {
            ++threadReleases;
            totalReleases.fetch_add (1, std::memory_order_relaxed);
        }
    }
}

extern "C"
{
    void* malloc (size_t size)
    {
        noteAllocation();
        return __libc_malloc (size);
    }

    void* calloc (size_t count, size_t size)
    {
        noteAllocation();
        return __libc_calloc (count, size);
    }

    void* realloc (void* pointer, size_t size)
    {
        noteAllocation();
        return __libc_realloc (pointer, size);
    }

    void* memalign (size_t alignment, size_t size)
    {
        noteAllocation();
        return __libc_memalign (alignment, size);
    }

    void* aligned_alloc (size_t alignment, size_t size)
    {
        noteAllocation();
        return __libc_memalign (alignment, size);
    }

    int posix_memalign (void** result, size_t alignment, size_t size)
    {
        noteAllocation();

        if (alignment % sizeof (void*) != 0 || (alignment & (alignment - 1)) != 0)
            return EINVAL;

        *result = __libc_memalign (alignment, size);
        return *result == nullptr && size != 0 ? ENOMEM : 0;
    }

    void free (void* pointer)
    {
        noteRelease (pointer);
        __libc_free (pointer);
    }
}

namespace AllocationCounter
{
    Counts total()
    {
        return { totalAllocations.load(), totalReleases.load() };
    }

    ScopedWatch::ScopedWatch()
        : start { threadAllocations, threadReleases }, wasWatching (watching)
    {
        watching = true;
    }

    ScopedWatch::~ScopedWatch()
    {
        watching = wasWatching;
    }

    Counts ScopedWatch::counted() const
    {
        return { threadAllocations - start.allocations, threadReleases - start.releases };
    }
}
