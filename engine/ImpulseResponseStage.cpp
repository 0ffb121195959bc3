#include "engine/ImpulseResponseStage.h"

#include "engine/PreparedImpulseResponse.h"

#include <cmath>
#include <functional>

namespace
{
    // The head runs in the time domain on every sample; segments grow eightfold, up to blocks of about a 32nd of
    // the response, so the longest segment has some 25 to 50 partitions: products of spectra cost less here than
    // one more segment's FFTs. Its block size is capped: the block in which it completes carries its two FFTs.
    // Chosen with the convolution benchmarks (tools/benchmarks).
    constexpr int headLength = 128;
    constexpr int growthFactor = 8;
    constexpr int shortestLongBlock = 1024;
    constexpr int longestBlockCap = 8192;
}

size_t ImpulseResponseStage::maximumFileFramesFor (double sampleRate)
{
    return (size_t) std::nearbyint (0.5 * sampleRate);
}

PartitionLayout ImpulseResponseStage::layoutFor (int responseLength)
{
    const int longestBlockSize = juce::jlimit (shortestLongBlock, longestBlockCap, juce::nextPowerOfTwo (responseLength / 32));
    return PartitionLayout::forLength (responseLength, headLength, growthFactor, longestBlockSize);
}

size_t ImpulseResponseStage::indexOf (ImpulseResponses::Response response) noexcept
{
    return response == ImpulseResponses::Response::a ? 0 : 1;
}

void ImpulseResponseStage::prepare (double sampleRate, int maximumBlockSize, int numChannels)
{
    const bool responsesAreCurrent = std::equal_to<double>() (sampleRate, preparedRate)
                                     && maximumBlockSize == preparedMaximumBlockSize;

    if (! responsesAreCurrent)
    {
        int longest = 1;

        for (auto response : { ImpulseResponses::Response::a, ImpulseResponses::Response::b })
        {
            const auto file = ImpulseResponses::get (response);
            auto taps = PreparedImpulseResponse::load (file.data, file.size, maximumFileFramesFor (sampleRate), sampleRate);

            // The embedded files always decode; an empty result would mean a broken build, so pass audio through.
            if (taps.getNumSamples() == 0)
            {
                taps.setSize (1, 1);
                taps.setSample (0, 0, 1.0f);
            }

            longest = juce::jmax (longest, taps.getNumSamples());
            preparedTaps[indexOf (response)] = std::move (taps);
        }

        const auto layout = layoutFor (longest);

        for (size_t i = 0; i < preparedTaps.size(); ++i)
            partitionedResponses[i] = PartitionedResponse (preparedTaps[i], layout);

        preparedRate = sampleRate;
        preparedMaximumBlockSize = maximumBlockSize;
    }

    convolution.prepare (partitionedResponses[0].getLayout(), juce::jlimit (1, 2, numChannels));
    lastNumChannels = 0;
}

void ImpulseResponseStage::select (std::optional<ImpulseResponses::Response> response) noexcept
{
    selected = response;
    convolution.reset();
}

void ImpulseResponseStage::reset() noexcept
{
    convolution.reset();
}

const PartitionedResponse* ImpulseResponseStage::getSelectedResponse() const noexcept
{
    return selected.has_value() && isPrepared() ? &partitionedResponses[indexOf (*selected)] : nullptr;
}

const juce::AudioBuffer<float>& ImpulseResponseStage::getPreparedTaps (ImpulseResponses::Response response) const noexcept
{
    return preparedTaps[indexOf (response)];
}

void ImpulseResponseStage::process (juce::dsp::AudioBlock<float> block) noexcept
{
    const auto* response = getSelectedResponse();

    if (response == nullptr)
        return;

    const int numChannels = juce::jmin ((int) block.getNumChannels(), convolution.getNumChannels());

    // Each channel's history moves on only while it is processed: after a change of channel count, start again.
    if (numChannels != lastNumChannels)
    {
        convolution.reset();
        lastNumChannels = numChannels;
    }

    float* channels[2] = { block.getChannelPointer (0), numChannels > 1 ? block.getChannelPointer (1) : nullptr };
    convolution.process (*response, channels, numChannels, (int) block.getNumSamples());
}
