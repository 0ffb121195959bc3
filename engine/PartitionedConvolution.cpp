#include "engine/PartitionedConvolution.h"

#include <algorithm>

namespace
{
    constexpr int binsPerPass = 512;   // accumulator chunk that stays in the first-level cache

    /** out[i] = sum over k of taps[k] x[i - k], four taps per pass over the output. */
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

    void multiplyAccumulate (float* __restrict accRe, float* __restrict accIm,
                             const float* __restrict xRe, const float* __restrict xIm,
                             const float* __restrict hRe, const float* __restrict hIm, int n) noexcept
    {
        for (int k = 0; k < n; ++k)
        {
            accRe[k] += xRe[k] * hRe[k] - xIm[k] * hIm[k];
            accIm[k] += xRe[k] * hIm[k] + xIm[k] * hRe[k];
        }
    }
}

void PartitionedConvolution::prepare (const PartitionLayout& layoutToUse, int numChannels)
{
    layout = layoutToUse;
    headLength = layout.headLength;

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

        for (const auto& segment : layout.segments)
            state.inputSpectra.emplace_back ((size_t) (segment.numPartitions * 2 * segment.blockSize), 0.0f);
    }

    segmentFfts.clear();

    for (const auto& segment : layout.segments)
        segmentFfts.push_back (std::make_unique<RealFft> (2 * segment.blockSize));

    segmentPositions.assign (layout.segments.size(), {});
    accumulatedRe.assign ((size_t) longestBlock, 0.0f);
    accumulatedIm.assign ((size_t) longestBlock, 0.0f);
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
        // Block sizes only grow along the response: once one has not completed, no later one has.
        if ((position & (std::uint64_t) (layout.segments[s].blockSize - 1)) != 0)
            break;

        runSegment (s, response, numChannels);
    }

    if (writeIndex == historyCapacity)
    {
        for (auto& state : states)
            std::copy (state.history.end() - historyLength, state.history.end(), state.history.begin());

        writeIndex = historyLength;
    }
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

    segmentPosition.newestSpectrum = (segmentPosition.newestSpectrum + 1) % segment.numPartitions;
    segmentPosition.numValidSpectra = std::min (segmentPosition.numValidSpectra + 1, segment.numPartitions);

    // This block's output is due from offset - blockSize samples after now, which is never in the past.
    const std::uint64_t outputStart = position - (std::uint64_t) blockSize + (std::uint64_t) segment.offset;
    claimRingRange (outputStart, blockSize);
    const int ringIndex = (int) (outputStart & (std::uint64_t) ringMask);

    for (int ch = 0; ch < numChannels; ++ch)
    {
        auto& state = states[(size_t) ch];
        float* inputSpectra = state.inputSpectra[segmentIndex].data();
        const float* responseSpectra = response.forChannel (ch).segmentSpectra[segmentIndex].data();

        float* newestRe = inputSpectra + (size_t) (segmentPosition.newestSpectrum * fftSize);
        fft.forward (state.history.data() + windowStart, newestRe, newestRe + blockSize);

        float dc = 0.0f, nyquist = 0.0f;

        for (int first = 0; first < blockSize; first += binsPerPass)
        {
            const int count = std::min (binsPerPass, blockSize - first);
            std::fill_n (accumulatedRe.begin() + first, count, 0.0f);
            std::fill_n (accumulatedIm.begin() + first, count, 0.0f);

            for (int p = 0; p < segmentPosition.numValidSpectra; ++p)
            {
                int slot = segmentPosition.newestSpectrum - p;
                slot += slot < 0 ? segment.numPartitions : 0;

                const float* xRe = inputSpectra + (size_t) (slot * fftSize);
                const float* hRe = responseSpectra + (size_t) (p * fftSize);
                multiplyAccumulate (accumulatedRe.data() + first, accumulatedIm.data() + first,
                                    xRe + first, xRe + blockSize + first,
                                    hRe + first, hRe + blockSize + first, count);

                if (first == 0)
                {
                    // Slot 0 holds two real bins (0 and blockSize), which multiply separately.
                    dc += xRe[0] * hRe[0];
                    nyquist += xRe[blockSize] * hRe[blockSize];
                }
            }
        }

        accumulatedRe[0] = dc;
        accumulatedIm[0] = nyquist;
        fft.inverseScaledBySize (accumulatedRe.data(), accumulatedIm.data(), blockOutput.data());

        // Overlap-save: the second half of the block is the linear convolution.
        float* pending = state.outputRing.data() + ringIndex;
        const float* fresh = blockOutput.data() + blockSize;

        for (int i = 0; i < blockSize; ++i)
            pending[i] += fresh[i];
    }
}
