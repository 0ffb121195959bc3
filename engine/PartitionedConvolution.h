#pragma once

#include "engine/PartitionLayout.h"
#include "engine/PartitionedResponse.h"
#include "engine/RealFft.h"

#include <cstdint>
#include <utility>
#include <memory>
#include <vector>

/**
    Zero-latency convolution of one or two channels with a PartitionedResponse, for any block length.

    The response's head runs in the time domain on every sample; each segment is a uniformly partitioned
    overlap-save convolution (FFTs of twice its block size, a delay line of input spectra) whose output for a
    completed block is added into an output ring at the time it is due. A segment's block needs its newest input
    only for the first partition: the products of the older input with the other partitions are summed in shares
    while the block fills, so the block that completes a long segment carries its two FFTs but not all of its
    products.

    prepare() allocates; reset() and process() never do, and reset() costs the same however long the response:
    past input and pending output are marked stale rather than cleared.
*/
class PartitionedConvolution
{
public:
    /** Sizes the running state for responses partitioned with this layout, for up to numChannels channels. */
    void prepare (const PartitionLayout& layout, int numChannels);

    /** Forgets all past input, as if only silence had come before the next sample. */
    void reset() noexcept;

    /** Convolves numSamples samples of each of the first numChannels channels in place. The response must have
        been partitioned with the prepared layout, and numChannels must stay the same between resets. */
    void process (const PartitionedResponse& response, float* const* channels, int numChannels, int numSamples) noexcept;

    bool isPrepared() const noexcept { return ! states.empty(); }
    int getNumChannels() const noexcept { return (int) states.size(); }

private:
    struct SegmentPosition
    {
        int newestSpectrum = 0;
        int numValidSpectra = 0;    // input spectra written since the last reset, up to the partition count
        int partitionsSummed = 0;   // of partitions 1 onwards, how many the pending sums hold for the next block
    };

    struct ChannelState
    {
        std::vector<float> history;                    // input samples, the last 2 x the longest block at least
        std::vector<std::vector<float>> inputSpectra;  // per segment: one slot (re then im) per partition
        std::vector<float> outputRing;                 // segment outputs waiting for their time
        std::vector<std::vector<float>> pendingSums;   // per segment: the next block's spectrum, summed so far
        std::vector<std::pair<float, float>> pendingRealBins;   // per segment: its bins 0 and blockSize
    };

    void runCompletedSegments (const PartitionedResponse& response, int numChannels) noexcept;
    void runSegment (size_t segmentIndex, const PartitionedResponse& response, int numChannels) noexcept;
    void sumPendingPartitions (size_t segmentIndex, const PartitionedResponse& response, int numChannels, int step,
                               int stepsPerBlock) noexcept;
    void claimRingRange (std::uint64_t start, int length) noexcept;
    bool isRingBlockCurrent (std::uint64_t time) const noexcept;

    PartitionLayout layout;
    int headLength = 0;
    int historyLength = 0;      // samples kept behind the write position
    int historyCapacity = 0;
    int ringMask = 0;

    std::vector<ChannelState> states;
    std::vector<SegmentPosition> segmentPositions;
    std::vector<std::unique_ptr<RealFft>> segmentFfts;
    std::vector<float> blockOutput;

    // Ring blocks of headLength samples carry the generation that last wrote them; a reset starts a new
    // generation, which turns everything pending into silence without touching it.
    std::vector<std::uint32_t> ringBlockGenerations;
    std::uint32_t generation = 1;

    std::uint64_t position = 0;   // samples since the last reset
    int writeIndex = 0;           // where the next input sample goes in each history
    int validSamples = 0;         // input samples written since the last reset, up to historyLength
};
