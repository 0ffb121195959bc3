// The real-time frame: dry path, Power and Mix crossfades, latency alignment, what preparing keeps, bypass and
// guards.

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

TEST (AudioFrame, WithHQPowerOffIsTheInputDelayedByTheReportedLatencyBitForBit)
{
    // A switched-off pedal is transparent once the host compensates the latency it reports: the dry path is the
    // input shifted by exactly that many samples, with no interpolation, at every rate, in mono and in stereo, and
    // across HQ switches. Power 1 with Mix 0 gives the same within float rounding.
    constexpr int blockSize = 128;

    for (const double rate : { 44100.0, 48000.0, 96000.0 })
    {
        for (const int channels : { 1, 2 })
        {
            for (const bool powerOn : { false, true })
            {
                SCOPED_TRACE (testing::Message() << rate << " Hz, " << channels << " channel(s), Power "
                                                 << (powerOn ? "on, Mix 0" : "off"));

                FerroxAudioProcessor processor { FerroxAudioProcessor::Options::withoutUserFiles() };

                if (channels == 1)
                {
                    juce::AudioProcessor::BusesLayout mono;
                    mono.inputBuses.add (juce::AudioChannelSet::mono());
                    mono.outputBuses.add (juce::AudioChannelSet::mono());
                    ASSERT_TRUE (processor.setBusesLayout (mono));
                }

                processor.prepareToPlay (rate, blockSize);
                processor.power->setValueNotifyingHost (powerOn ? 1.0f : 0.0f);
                processor.mix->setValueNotifyingHost (0.0f);
                processor.dist->setValueNotifyingHost (1.0f);   // a loud wet signal that must not leak through

                const auto input = makeNoise (channels, blockSize * 40, 6);

                // Each pass starts with an HQ switch, which restarts the dry delay and the crossfades; the output is
                // compared once they have settled.
                for (const bool hq : { true, false, true })
                {
                    processor.hq->setValueNotifyingHost (hq ? 1.0f : 0.0f);
                    const auto output = run (processor, input, blockSize);
                    const int latency = processor.getLatencySamples();

                    if (hq)
                        EXPECT_GT (latency, 0);
                    else
                        EXPECT_EQ (latency, 0);

                    for (int ch = 0; ch < channels; ++ch)
                    {
                        for (int n = blockSize * 20; n < input.getNumSamples(); ++n)
                        {
                            const float delayedInput = input.getSample (ch, n - latency);

                            if (powerOn)
                                ASSERT_NEAR (output.getSample (ch, n), delayedInput, 1.0e-6f) << "HQ " << hq << " " << ch << ":" << n;
                            else
                                ASSERT_EQ (output.getSample (ch, n), delayedInput) << "HQ " << hq << " " << ch << ":" << n;
                        }
                    }
                }
            }
        }
    }
}

TEST (AudioFrame, PreparingSendsNothingToTheHostAndKeepsEveryValue)
{
    // Values set before the first prepare (a host restore, the INIT preset) stay through every prepare, at the
    // same rate or a new one, and the host hears nothing from there: a value sent now would reach the host after
    // its own newer ones.
    FerroxAudioProcessor processor { FerroxAudioProcessor::Options::withoutUserFiles() };
    processor.level->setValueNotifyingHost (0.8f);
    processor.dist->setValueNotifyingHost (0.9f);
    processor.toneHigh->setValueNotifyingHost (0.2f);
    processor.circuitType->setDenormalisedValueNotifyingHost (4.0f);

    juce::Array<float> before;
    for (auto* parameter : processor.getParameters())
        before.add (parameter->getValue());

    ParameterChangeCounter counter;
    processor.addListener (&counter);
    processor.prepareToPlay (44100.0, 512);
    processor.prepareToPlay (44100.0, 1024);
    processor.prepareToPlay (96000.0, 1024);
    processor.removeListener (&counter);
    EXPECT_EQ (counter.count, 0);

    for (int i = 0; i < before.size(); ++i)
        EXPECT_EQ (processor.getParameters()[i]->getValue(), before[i]) << processor.getParameters()[i]->getName (64);

    // The engine designed anew for the new rate runs with all of those values: the same sound, bit for bit, as an
    // instance prepared at that rate from the start.
    FerroxAudioProcessor fresh { FerroxAudioProcessor::Options::withoutUserFiles() };
    for (int i = 0; i < before.size(); ++i)
        fresh.getParameters()[i]->setValueNotifyingHost (before[i]);

    fresh.prepareToPlay (96000.0, 1024);
    const auto input = makeNoise (2, 8192, 6);
    expectIdentical (run (processor, input, 1024), run (fresh, input, 1024));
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
