#pragma once

#include "engine/PartitionLayout.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

/**
    One impulse response in the form the partitioned convolution runs it: the head taps as they are, and the
    spectrum of every partition of every segment. Built off the audio thread; read-only afterwards.

    A one-channel response serves both channels; of a two-channel response whose channels hold the same samples
    only one copy is kept.
*/
class PartitionedResponse
{
public:
    PartitionedResponse() = default;

    /** Partitions the response (one or two channels) for the layout, which must cover its length. Allocates. */
    PartitionedResponse (const juce::AudioBuffer<float>& response, const PartitionLayout& layout);

    struct Channel
    {
        std::vector<float> head;                            // headLength taps
        std::vector<std::vector<float>> segmentSpectra;     // per segment: for each partition, blockSize real
                                                            // parts then blockSize imaginary parts, scaled by
                                                            // 1 / (2 blockSize) for the inverse transform
    };

    bool isEmpty() const noexcept { return channels.empty(); }
    const PartitionLayout& getLayout() const noexcept { return layout; }

    /** The data that convolves processed channel ch (0 or 1). */
    const Channel& forChannel (int ch) const noexcept
    {
        return channels[(size_t) juce::jmin (ch, (int) channels.size() - 1)];
    }

private:
    PartitionLayout layout;
    std::vector<Channel> channels;
    int length = 0;
};
