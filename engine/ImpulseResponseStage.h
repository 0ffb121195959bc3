#pragma once

#include "engine/ImpulseResponses.h"
#include "engine/PartitionedConvolution.h"
#include "engine/PartitionedResponse.h"

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <optional>

/**
    The convolution that voices the MIJ Japan and SWEDE circuits with their embedded impulse responses.

    Both responses are made ready for the host rate in prepare(), on the caller's thread, so that choosing one
    on the audio thread only changes which prepared response runs: the result never depends on another thread,
    and a render from a fresh instance is the same every time. The convolution adds no latency.
*/
class ImpulseResponseStage
{
public:
    /** Decodes, resamples, normalises and partitions both responses for this rate (only when the rate or the
        maximum block size changed since the last call) and sizes the running state for up to numChannels
        channels; clears the running state. Allocates: call it where allocation is allowed. */
    void prepare (double sampleRate, int maximumBlockSize, int numChannels);

    /** Runs the given response from the next sample on, starting from silence; none passes audio through.
        Allocation-free and cheap enough for the audio thread. */
    void select (std::optional<ImpulseResponses::Response> response) noexcept;

    /** Convolves one or two channels in place; passes them through when no response is selected or nothing has
        been prepared yet. */
    void process (juce::dsp::AudioBlock<float> block) noexcept;

    /** Forgets past input, as after silence. */
    void reset() noexcept;

    bool isPrepared() const noexcept { return convolution.isPrepared(); }

    /** The response chosen last (none before the first choice). */
    std::optional<ImpulseResponses::Response> getSelected() const noexcept { return selected; }

    /** The selected response as it runs (nullptr when none is selected or nothing is prepared). */
    const PartitionedResponse* getSelectedResponse() const noexcept;

    /** A prepared response's taps at the prepared rate (for comparisons with an exact convolution). */
    const juce::AudioBuffer<float>& getPreparedTaps (ImpulseResponses::Response response) const noexcept;

    /** How many file frames of a response are used at this rate: half a second's worth of the host rate. */
    static size_t maximumFileFramesFor (double sampleRate);

    /** The partitioning used for responses of this length. */
    static PartitionLayout layoutFor (int responseLength);

private:
    static size_t indexOf (ImpulseResponses::Response response) noexcept;

    double preparedRate = 0.0;
    int preparedMaximumBlockSize = 0;
    std::array<juce::AudioBuffer<float>, 2> preparedTaps;
    std::array<PartitionedResponse, 2> partitionedResponses;
    PartitionedConvolution convolution;
    std::optional<ImpulseResponses::Response> selected;
    int lastNumChannels = 0;
};
