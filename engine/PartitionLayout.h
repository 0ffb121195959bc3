#pragma once

#include <vector>

/**
    How a response is split for a zero-latency convolution: the first headLength taps run in the time domain on
    every sample, the rest in segments of uniformly sized FFT partitions whose sizes grow along the response.

    A segment with blocks of B samples can answer for taps from B on (its output for a block is ready when the
    block is complete), so each segment starts at or after its own block size: short blocks near the start keep
    the latency at zero, long ones in the tail keep the work per sample low.
*/
struct PartitionLayout
{
    struct Segment
    {
        int blockSize = 0;       // samples per partition; the FFT size is twice this
        int offset = 0;          // first tap the segment covers
        int numPartitions = 0;   // consecutive partitions of blockSize taps from offset on
    };

    int headLength = 0;
    std::vector<Segment> segments;

    /** Taps covered by the head and every segment. */
    int getCoveredLength() const noexcept;

    /** The largest segment block size (the head length when there is no segment). */
    int getLongestBlockSize() const noexcept;

    /** A layout for responses of up to responseLength taps: a head of headLength taps, then segments whose
        block sizes grow by growthFactor up to longestBlockSize, the last of which runs to the end (all three
        powers of two). */
    static PartitionLayout forLength (int responseLength, int headLength, int growthFactor, int longestBlockSize);
};
