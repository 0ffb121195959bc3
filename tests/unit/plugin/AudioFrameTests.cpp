// The real-time frame: dry path, Power and Mix crossfades, latency alignment, re-send rules, bypass and guards.

#include "plugin/PluginProcessor.h"

#include <gtest/gtest.h>

namespace
{
    struct ParameterChangeCounter : juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override { ++count; }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
        int count = 0;
    };

    juce::AudioBuffer<float> makeNoise (int channels, int length, juce::int64 seed)
    {
        juce::Random random (seed);
        juce::AudioBuffer<float> buffer (channels, length);

        for (int ch = 0; ch < channels; ++ch)
            for (int n = 0; n < length; ++n)
                buffer.setSample (ch, n, (random.nextFloat() * 2.0f - 1.0f) * 0.5f);

        return buffer;
    }

    /** Every sample of every channel equal, bit for bit. */
    void expectIdentical (const juce::AudioBuffer<float>& actual, const juce::AudioBuffer<float>& expected)
    {
        ASSERT_EQ (actual.getNumChannels(), expected.getNumChannels());
        ASSERT_EQ (actual.getNumSamples(), expected.getNumSamples());

        for (int ch = 0; ch < expected.getNumChannels(); ++ch)
            for (int n = 0; n < expected.getNumSamples(); ++n)
                ASSERT_EQ (actual.getSample (ch, n), expected.getSample (ch, n)) << ch << ":" << n;
    }

    /** Runs the whole signal through the processor in blocks of the given size; returns the output. */
    juce::AudioBuffer<float> run (FerroxAudioProcessor& processor, const juce::AudioBuffer<float>& input, int blockSize)
    {
        juce::AudioBuffer<float> output (input);
        juce::MidiBuffer midi;

        for (int start = 0; start < output.getNumSamples(); start += blockSize)
        {
            const int length = juce::jmin (blockSize, output.getNumSamples() - start);
            juce::AudioBuffer<float> block (output.getArrayOfWritePointers(), output.getNumChannels(), start, length);
            processor.processBlock (block, midi);
        }

        return output;
    }
}

TEST (AudioFrame, PowerOffFromTheStartGivesTheExactDryInput)
{
    FerroxAudioProcessor processor { FerroxAudioProcessor::Options::withoutUserFiles() };
    processor.prepareToPlay (44100.0, 256);
    processor.power->setValueNotifyingHost (0.0f);
    processor.dist->setValueNotifyingHost (1.0f);
    processor.circuitType->setDenormalisedValueNotifyingHost (4.0f);

    const auto input = makeNoise (2, 4096, 1);
    expectIdentical (run (processor, input, 256), input);
}

TEST (AudioFrame, MixZeroWithPowerOnGivesTheDryInput)
{
    FerroxAudioProcessor processor { FerroxAudioProcessor::Options::withoutUserFiles() };
    processor.prepareToPlay (48000.0, 128);
    processor.mix->setValueNotifyingHost (0.0f);

    const auto input = makeNoise (2, 8192, 2);
    const auto output = run (processor, input, 128);

    for (int ch = 0; ch < 2; ++ch)
        for (int n = 0; n < input.getNumSamples(); ++n)
            ASSERT_NEAR (output.getSample (ch, n), input.getSample (ch, n), 1e-6f) << ch << ":" << n;
}

TEST (AudioFrame, HQDelaysTheDryPathByTheOversamplerLatencyPlusOne)
{
    FerroxAudioProcessor processor { FerroxAudioProcessor::Options::withoutUserFiles() };
    processor.prepareToPlay (44100.0, 64);
    processor.power->setValueNotifyingHost (0.0f);
    processor.hq->setValueNotifyingHost (1.0f);

    // A ramp: the dry path's linear interpolation is exact on it, so the fractional delay can be read off.
    juce::AudioBuffer<float> input (1, 2048);
    for (int n = 0; n < input.getNumSamples(); ++n)
        input.setSample (0, n, static_cast<float> (n) * 1.0e-4f);

    juce::AudioBuffer<float> stereo (2, input.getNumSamples());
    stereo.copyFrom (0, 0, input, 0, 0, input.getNumSamples());
    stereo.copyFrom (1, 0, input, 0, 0, input.getNumSamples());

    const auto output = run (processor, stereo, 64);
    const int reportedLatency = processor.getLatencySamples();
    EXPECT_GT (reportedLatency, 0);

    // The dry signal lags by the oversampler's fractional latency L plus one sample, the same at every sample.
    const float delay = (input.getSample (0, 1000) - output.getSample (0, 1000)) / 1.0e-4f;
    EXPECT_NEAR (delay - 1.0f, static_cast<float> (reportedLatency), 0.5f);

    for (int n = 1001; n < 1100; ++n)
        ASSERT_NEAR ((input.getSample (0, n) - output.getSample (0, n)) / 1.0e-4f, delay, 0.01f) << n;

    // Switching HQ off again: no latency at the next block, and the dry input comes through undelayed.
    processor.hq->setValueNotifyingHost (0.0f);
    const auto undelayed = run (processor, stereo, 64);
    EXPECT_EQ (processor.getLatencySamples(), 0);
    EXPECT_EQ (undelayed.getSample (0, 1500), stereo.getSample (0, 1500));
}

TEST (AudioFrame, ParameterValuesAreResentOnlyOnFirstPrepareAndRateChanges)
{
    FerroxAudioProcessor processor { FerroxAudioProcessor::Options::withoutUserFiles() };
    ParameterChangeCounter counter;
    processor.addListener (&counter);

    processor.prepareToPlay (44100.0, 512);
    EXPECT_EQ (counter.count, 12);

    processor.level->setValueNotifyingHost (0.8f);
    counter.count = 0;

    processor.prepareToPlay (44100.0, 1024);
    EXPECT_EQ (counter.count, 0);

    processor.prepareToPlay (96000.0, 1024);
    EXPECT_EQ (counter.count, 12);
    EXPECT_FLOAT_EQ (processor.level->getValue(), 0.8f);

    processor.removeListener (&counter);
}

TEST (AudioFrame, BypassedProcessingLeavesStereoUnchanged)
{
    FerroxAudioProcessor processor { FerroxAudioProcessor::Options::withoutUserFiles() };
    processor.prepareToPlay (44100.0, 512);

    const auto input = makeNoise (2, 512, 3);
    auto buffer = input;
    juce::MidiBuffer midi;
    processor.processBlockBypassed (buffer, midi);
    expectIdentical (buffer, input);
}

TEST (AudioFrame, ProcessingBeforePrepareLeavesTheAudioUnchanged)
{
    FerroxAudioProcessor processor { FerroxAudioProcessor::Options::withoutUserFiles() };
    const auto input = makeNoise (2, 300, 4);
    auto buffer = input;
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);
    expectIdentical (buffer, input);
}

TEST (AudioFrame, BlocksLongerThanPreparedAreSlicedWithIdenticalOutput)
{
    const auto input = makeNoise (2, 4096, 5);

    for (bool hq : { false, true })
    {
        FerroxAudioProcessor sliced { FerroxAudioProcessor::Options::withoutUserFiles() };
        FerroxAudioProcessor reference { FerroxAudioProcessor::Options::withoutUserFiles() };

        for (auto* processor : { &sliced, &reference })
        {
            processor->prepareToPlay (44100.0, 256);
            processor->hq->setValueNotifyingHost (hq ? 1.0f : 0.0f);
            processor->circuitType->setDenormalisedValueNotifyingHost (4.0f);
        }

        // The reference sees the same slices as separate host blocks.
        const auto expected = run (reference, input, 256);
        const auto actual = run (sliced, input, 4096);

        for (int ch = 0; ch < 2; ++ch)
            for (int n = 0; n < input.getNumSamples(); ++n)
                ASSERT_EQ (actual.getSample (ch, n), expected.getSample (ch, n)) << "HQ " << hq << " " << ch << ":" << n;
    }
}
