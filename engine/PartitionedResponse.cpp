#include "engine/PartitionedResponse.h"

#include "engine/RealFft.h"

#include <algorithm>
#include <cstring>

namespace
{
    bool channelsHoldTheSameSamples (const juce::AudioBuffer<float>& response)
    {
        const auto numSamples = (size_t) response.getNumSamples();
        return std::memcmp (response.getReadPointer (0), response.getReadPointer (1), numSamples * sizeof (float)) == 0;
    }
}

PartitionedResponse::PartitionedResponse (const juce::AudioBuffer<float>& response, const PartitionLayout& layoutToUse)
    : layout (layoutToUse), length (response.getNumSamples())
{
    jassert (response.getNumChannels() >= 1 && response.getNumChannels() <= 2);
    jassert (layout.getCoveredLength() >= length);

    const int numDistinct = (response.getNumChannels() == 2 && ! channelsHoldTheSameSamples (response)) ? 2 : 1;

    for (int ch = 0; ch < numDistinct; ++ch)
    {
        const float* taps = response.getReadPointer (ch);
        Channel channel;

        channel.head.assign ((size_t) layout.headLength, 0.0f);
        std::copy (taps, taps + std::min (length, layout.headLength), channel.head.begin());

        for (const auto& segment : layout.segments)
        {
            const int blockSize = segment.blockSize;
            const RealFft fft (2 * blockSize);
            std::vector<float> padded ((size_t) (2 * blockSize));
            std::vector<float> spectra ((size_t) (segment.numPartitions * 2 * blockSize));
            const float scale = 1.0f / (float) (2 * blockSize);

            for (int p = 0; p < segment.numPartitions; ++p)
            {
                // Each partition's taps, zero-padded to the FFT size, so that the second half of every
                // overlap-save block is the linear convolution.
                std::fill (padded.begin(), padded.end(), 0.0f);
                const int start = segment.offset + p * blockSize;
                const int count = juce::jlimit (0, blockSize, length - start);

                if (count > 0)
                    std::copy (taps + start, taps + start + count, padded.begin());

                float* re = spectra.data() + (size_t) (p * 2 * blockSize);
                float* im = re + blockSize;
                fft.forward (padded.data(), re, im);

                for (int k = 0; k < 2 * blockSize; ++k)
                    re[k] *= scale;
            }

            channel.segmentSpectra.push_back (std::move (spectra));
        }

        channels.push_back (std::move (channel));
    }
}
