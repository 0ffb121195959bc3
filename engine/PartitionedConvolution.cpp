#include "engine/PartitionedConvolution.h"

#include <algorithm>

namespace
{
    // The loops below are compiled twice, for AVX2 and for the x86-64 baseline, and the loader picks one for the
    // machine. Both do the same float operations in the same order, so the output does not depend on the choice.
   #if defined (__GNUC__) && defined (__x86_64__) && ! defined (__clang__)
    #define COMPILED_FOR_AVX2_TOO __attribute__ ((target_clones ("avx2", "default")))
   #else
    #define COMPILED_FOR_AVX2_TOO
   #endif

    /** out[i] = sum over k of taps[k] x[i - k], four taps per pass over the output. */
    COMPILED_FOR_AVX2_TOO
    void convolveHead (const float* taps, int numTaps, const float* x, int n, float* __restrict out) noexcept
    {
        std::fill (out, out + n, 0.0f);
        int k = 0;

        for (; k + 4 <= numTaps; k += 4)
        {
            const float h0 = taps[k], h1 = taps[k + 1], h2 = taps[k + 2], h3 = taps[k + 3];
            const float* __restrict x0 = x - k;
            const float* __restrict x1 = x0 - 1;
            const float* __restrict x2 = x0 - 2;
            const float* __restrict x3 = x0 - 3;

            for (int i = 0; i < n; ++i)
                out[i] += (h0 * x0[i] + h1 * x1[i]) + (h2 * x2[i] + h3 * x3[i]);
        }

        for (; k < numTaps; ++k)
            for (int i = 0; i < n; ++i)
                out[i] += taps[k] * x[i - k];
    }

    /** For every bin: adds the products of count input spectra (from slot firstSlot backwards, wrapping at
        numSlots) with count consecutive response spectra, to the sums or, with startFromZero, in place of them.
        Sixteen bins at a time are summed over all partitions in registers, so each sum is stored once instead of
        once per partition. Spectra are blockSize real parts then blockSize imaginary parts; blockSize is a
        multiple of 16. Slot 0 comes out wrong (it packs two real bins) and is summed separately. */
    COMPILED_FOR_AVX2_TOO
    void sumPartitionProducts (const float* inputSpectra, int firstSlot, int numSlots, const float* responseSpectra,
                               int count, int blockSize, float* __restrict sumRe, float* __restrict sumIm,
                               bool startFromZero) noexcept
    {
        const int stride = 2 * blockSize;

        for (int first = 0; first < blockSize; first += 16)
        {
            float re[16] = {}, im[16] = {};

            if (! startFromZero)
            {
                std::copy (sumRe + first, sumRe + first + 16, re);
                std::copy (sumIm + first, sumIm + first + 16, im);
            }

            for (int i = 0; i < count; ++i)
            {
                const int slot = firstSlot - i + (firstSlot < i ? numSlots : 0);
                const float* __restrict xRe = inputSpectra + slot * stride + first;
                const float* __restrict xIm = xRe + blockSize;
                const float* __restrict hRe = responseSpectra + i * stride + first;
                const float* __restrict hIm = hRe + blockSize;

                for (int k = 0; k < 16; ++k)
                {
                    re[k] += xRe[k] * hRe[k] - xIm[k] * hIm[k];
                    im[k] += xRe[k] * hIm[k] + xIm[k] * hRe[k];
                }
            }

            std::copy (re, re + 16, sumRe + first);
            std::copy (im, im + 16, sumIm + first);
        }
    }
}

void PartitionedConvolution::prepare (const PartitionLayout& layoutToUse, int numChannels)
{
    layout = layoutToUse;
    headLength = layout.headLength;
    jassert (juce::isPowerOfTwo (headLength) && headLength >= 16);   // every block size a multiple of 16

    const int longestBlock = layout.getLongestBlockSize();
    historyLength = 2 * longestBlock;
    historyCapacity = 2 * historyLength;

    int furthestOutput = 0;

    for (const auto& segment : layout.segments)
        furthestOutput = std::max (furthestOutput, segment.offset + segment.blockSize);

    const int ringSize = juce::nextPowerOfTwo (std::max (furthestOutput + longestBlock, 2 * headLength));
    ringMask = ringSize - 1;
    ringBlockGenerations.assign ((size_t) (ringSize / headLength), 0);
    generation = 1;

    states.clear();
    states.resize ((size_t) numChannels);

    for (auto& state : states)
    {
        state.history.assign ((size_t) historyCapacity, 0.0f);
        state.outputRing.assign ((size_t) ringSize, 0.0f);
        state.inputSpectra.clear();

        state.pendingSums.clear();
        state.pendingRealBins.assign (layout.segments.size(), {});

        for (const auto& segment : layout.segments)
        {
            state.inputSpectra.emplace_back ((size_t) (segment.numPartitions * 2 * segment.blockSize), 0.0f);
            state.pendingSums.emplace_back ((size_t) (2 * segment.blockSize), 0.0f);
        }
    }

    segmentFfts.clear();

    for (const auto& segment : layout.segments)
        segmentFfts.push_back (std::make_unique<RealFft> (2 * segment.blockSize));

    segmentPositions.assign (layout.segments.size(), {});
    blockOutput.assign ((size_t) (2 * longestBlock), 0.0f);

    reset();
}

void PartitionedConvolution::reset() noexcept
{
    position = 0;
    writeIndex = historyLength;
    validSamples = 0;

    // The head looks back headLength - 1 samples on every sample; the segments zero what they would read of the
    // old history themselves (see runSegment).
    for (auto& state : states)
        std::fill (state.history.begin() + (writeIndex - headLength), state.history.begin() + writeIndex, 0.0f);

    for (auto& segmentPosition : segmentPositions)
        segmentPosition = {};

    if (++generation == 0)
    {
        std::fill (ringBlockGenerations.begin(), ringBlockGenerations.end(), 0u);
        generation = 1;
    }
}

bool PartitionedConvolution::isRingBlockCurrent (std::uint64_t time) const noexcept
{
    return ringBlockGenerations[(size_t) ((int) (time & (std::uint64_t) ringMask) / headLength)] == generation;
}

void PartitionedConvolution::claimRingRange (std::uint64_t start, int length) noexcept
{
    for (int offset = 0; offset < length; offset += headLength)
    {
        const int ringIndex = (int) ((start + (std::uint64_t) offset) & (std::uint64_t) ringMask);
        auto& blockGeneration = ringBlockGenerations[(size_t) (ringIndex / headLength)];

        if (blockGeneration != generation)
        {
            for (auto& state : states)
                std::fill_n (state.outputRing.begin() + ringIndex, headLength, 0.0f);

            blockGeneration = generation;
        }
    }
}

void PartitionedConvolution::process (const PartitionedResponse& response, float* const* channels, int numChannels,
                                      int numSamples) noexcept
{
    jassert (numChannels <= (int) states.size());
    const auto headMask = (std::uint64_t) (headLength - 1);
    int done = 0;

    while (done < numSamples)
    {
        // Work in pieces that end where the shortest segment completes a block.
        const int n = std::min (numSamples - done, headLength - (int) (position & headMask));
        const bool ringHasOutput = isRingBlockCurrent (position);
        const int ringIndex = (int) (position & (std::uint64_t) ringMask);

        for (int ch = 0; ch < numChannels; ++ch)
        {
            auto& state = states[(size_t) ch];
            float* io = channels[ch] + done;
            float* newest = state.history.data() + writeIndex;

            std::copy (io, io + n, newest);
            convolveHead (response.forChannel (ch).head.data(), headLength, newest, n, io);

            if (ringHasOutput)
            {
                float* pending = state.outputRing.data() + ringIndex;

                for (int i = 0; i < n; ++i)
                {
                    io[i] += pending[i];
                    pending[i] = 0.0f;
                }
            }
        }

        writeIndex += n;
        position += (std::uint64_t) n;
        validSamples = std::min (validSamples + n, historyLength);
        done += n;

        if ((position & headMask) == 0)
            runCompletedSegments (response, numChannels);
    }
}

void PartitionedConvolution::runCompletedSegments (const PartitionedResponse& response, int numChannels) noexcept
{
    for (size_t s = 0; s < layout.segments.size(); ++s)
    {
        const int blockSize = layout.segments[s].blockSize;
        const int stepsPerBlock = blockSize / headLength;
        const int step = (int) ((position & (std::uint64_t) (blockSize - 1)) / (std::uint64_t) headLength);

        if (step == 0)
        {
            runSegment (s, response, numChannels);
        }
        else
        {
            // Between its blocks a segment sums, a share at every head block, the products of the next block's
            // partitions that pair with input it already has, so that no block carries all of them.
            sumPendingPartitions (s, response, numChannels, step, stepsPerBlock);
        }
    }

    if (writeIndex == historyCapacity)
    {
        for (auto& state : states)
            std::copy (state.history.end() - historyLength, state.history.end(), state.history.begin());

        writeIndex = historyLength;
    }
}

void PartitionedConvolution::sumPendingPartitions (size_t segmentIndex, const PartitionedResponse& response,
                                                   int numChannels, int step, int stepsPerBlock) noexcept
{
    const auto& segment = layout.segments[segmentIndex];
    auto& segmentPosition = segmentPositions[segmentIndex];

    // Partitions 1 onwards of the next block, as far as there will be input for them by then.
    const int toSum = std::min (segmentPosition.numValidSpectra + 1, segment.numPartitions) - 1;
    const int target = (toSum * step + stepsPerBlock - 1) / stepsPerBlock;
    const int first = segmentPosition.partitionsSummed;

    if (target <= first)
        return;

    const int blockSize = segment.blockSize;
    const int fftSize = 2 * blockSize;

    for (int ch = 0; ch < numChannels; ++ch)
    {
        auto& state = states[(size_t) ch];
        const float* inputSpectra = state.inputSpectra[segmentIndex].data();
        const float* responseSpectra = response.forChannel (ch).segmentSpectra[segmentIndex].data();
        float* sums = state.pendingSums[segmentIndex].data();
        auto& realBins = state.pendingRealBins[segmentIndex];

        // Partition p of the next block pairs with the spectrum p - 1 blocks older than the newest one now.
        int slot = segmentPosition.newestSpectrum - first;
        slot += slot < 0 ? segment.numPartitions : 0;

        sumPartitionProducts (inputSpectra, slot, segment.numPartitions, responseSpectra + (size_t) ((first + 1) * fftSize),
                              target - first, blockSize, sums, sums + blockSize, first == 0);

        if (first == 0)
            realBins = {};

        for (int p = first + 1; p <= target; ++p)
        {
            int pairedSlot = segmentPosition.newestSpectrum - (p - 1);
            pairedSlot += pairedSlot < 0 ? segment.numPartitions : 0;
            const float* x = inputSpectra + (size_t) (pairedSlot * fftSize);
            const float* h = responseSpectra + (size_t) (p * fftSize);
            realBins.first += x[0] * h[0];
            realBins.second += x[blockSize] * h[blockSize];
        }
    }

    segmentPosition.partitionsSummed = target;
}

void PartitionedConvolution::runSegment (size_t segmentIndex, const PartitionedResponse& response, int numChannels) noexcept
{
    const auto& segment = layout.segments[segmentIndex];
    const int blockSize = segment.blockSize;
    const int fftSize = 2 * blockSize;
    const int windowStart = writeIndex - fftSize;
    auto& segmentPosition = segmentPositions[segmentIndex];
    const auto& fft = *segmentFfts[segmentIndex];

    // Input from before the last reset counts as silence.
    if (validSamples < fftSize)
        for (auto& state : states)
            std::fill (state.history.begin() + windowStart, state.history.begin() + (writeIndex - validSamples), 0.0f);

    // This block's output is due from offset - blockSize samples after now, which is never in the past.
    const std::uint64_t outputStart = position - (std::uint64_t) blockSize + (std::uint64_t) segment.offset;
    claimRingRange (outputStart, blockSize);
    const int ringIndex = (int) (outputStart & (std::uint64_t) ringMask);

    // Whatever share of the older partitions is still missing (all of it for a segment whose blocks are as short
    // as the head), then the newest input with partition 0.
    sumPendingPartitions (segmentIndex, response, numChannels, 1, 1);
    const bool olderPartitionsSummed = segmentPosition.partitionsSummed > 0;

    segmentPosition.newestSpectrum = (segmentPosition.newestSpectrum + 1) % segment.numPartitions;
    segmentPosition.numValidSpectra = std::min (segmentPosition.numValidSpectra + 1, segment.numPartitions);
    segmentPosition.partitionsSummed = 0;

    for (int ch = 0; ch < numChannels; ++ch)
    {
        auto& state = states[(size_t) ch];
        float* inputSpectra = state.inputSpectra[segmentIndex].data();
        const float* responseSpectra = response.forChannel (ch).segmentSpectra[segmentIndex].data();
        float* sums = state.pendingSums[segmentIndex].data();
        const auto realBins = olderPartitionsSummed ? state.pendingRealBins[segmentIndex] : std::pair<float, float> {};

        float* newestRe = inputSpectra + (size_t) (segmentPosition.newestSpectrum * fftSize);
        fft.forward (state.history.data() + windowStart, newestRe, newestRe + blockSize);

        sumPartitionProducts (inputSpectra, segmentPosition.newestSpectrum, segment.numPartitions, responseSpectra, 1,
                              blockSize, sums, sums + blockSize, ! olderPartitionsSummed);

        // Slot 0 holds two real bins (0 and blockSize), which multiply separately.
        sums[0] = realBins.first + newestRe[0] * responseSpectra[0];
        sums[blockSize] = realBins.second + newestRe[blockSize] * responseSpectra[blockSize];

        fft.inverseScaledBySize (sums, sums + blockSize, blockOutput.data());

        // Overlap-save: the second half of the block is the linear convolution.
        float* pending = state.outputRing.data() + ringIndex;
        const float* fresh = blockOutput.data() + blockSize;

        for (int i = 0; i < blockSize; ++i)
            pending[i] += fresh[i];
    }
}
