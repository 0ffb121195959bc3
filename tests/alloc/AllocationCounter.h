#pragma once

#include <cstdint>

/**
    Counts heap allocations and releases made by threads that asked to be watched.

    The test executable replaces the C allocator's entry points (malloc, calloc, realloc, the aligned variants and
    free) with thin wrappers around glibc's own implementation, so every allocation counts, whether it comes from
    operator new, JUCE's HeapBlock or a C library. Only the threads inside a ScopedWatch are counted: the message
    thread and JUCE's background threads may allocate as they please.
*/
namespace AllocationCounter
{
    struct Counts
    {
        std::int64_t allocations = 0;
        std::int64_t releases = 0;
    };

    /** Counts of all watched threads since the process started. */
    Counts total();

    /** Counts made by the calling thread while it is watched, between construction and counted(). */
    class ScopedWatch
    {
    public:
        ScopedWatch();
        ~ScopedWatch();

        Counts counted() const;

    private:
        Counts start;
        bool wasWatching;
    };
}
