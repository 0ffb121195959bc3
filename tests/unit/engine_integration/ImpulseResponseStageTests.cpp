// The impulse-response stage inside the processor: only the MIJ Japan and SWEDE circuits convolve, each with its
// own response, and a render never depends on when another thread got round to something.

#include "plugin/PluginProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace
{
    using Response = ImpulseResponses::Response;

    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;

    /** A steady chord (its notes are harmonics of 55 Hz, so it repeats exactly), so that every second of the
        output should peak alike once the circuit has faded in. */
    juce::AudioBuffer<float> steadyChord (int numSamples)
    {
        juce::AudioBuffer<float> chord (2, numSamples);

        for (int n = 0; n < numSamples; ++n)
        {
            const double t = n / sampleRate;
            const double value = 0.1 * (std::sin (2.0 * juce::MathConstants<double>::pi * 110.0 * t)
                                        + std::sin (2.0 * juce::MathConstants<double>::pi * 165.0 * t)
                                        + std::sin (2.0 * juce::MathConstants<double>::pi * 220.0 * t));
            chord.setSample (0, n, (float) value);
            chord.setSample (1, n, (float) (0.9 * value));
        }

        return chord;
    }

    /** A fresh instance as a host would run it: prepared, the circuit set before the first block, then switched
        to the second type at switchSample (a block boundary). */
    juce::AudioBuffer<float> render (const juce::AudioBuffer<float>& input, bool nonRealtime, int firstType,
                                     int secondType, int switchSample)
    {
        FerroxAudioProcessor processor { FerroxAudioProcessor::Options::withoutUserFiles() };
        processor.setNonRealtime (nonRealtime);
        processor.prepareToPlay (sampleRate, blockSize);
        processor.circuitType->setDenormalisedValueNotifyingHost ((float) firstType);

        juce::AudioBuffer<float> output (input);
        juce::MidiBuffer midi;

        for (int start = 0; start < output.getNumSamples(); start += blockSize)
        {
            if (start == switchSample)
                processor.circuitType->setDenormalisedValueNotifyingHost ((float) secondType);

            juce::AudioBuffer<float> block (output.getArrayOfWritePointers(), 2, start,
                                            juce::jmin (blockSize, output.getNumSamples() - start));
            processor.processBlock (block, midi);
        }

        return output;
    }

    float peakBetween (const juce::AudioBuffer<float>& buffer, double fromSeconds, double toSeconds)
    {
        const int from = (int) (fromSeconds * sampleRate);
        const int to = (int) (toSeconds * sampleRate);
        float peak = 0.0f;

        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            peak = juce::jmax (peak, buffer.getMagnitude (ch, from, to - from));

        return peak;
    }
}

TEST (ImpulseResponseStage, CircuitsOneAndThreeChooseTheirOwnResponseAndTheOthersNone)
{
    for (int type = 0; type <= 8; ++type)
    {
        FerroxAudioProcessor processor { FerroxAudioProcessor::Options::withoutUserFiles() };
        processor.prepareToPlay (44100.0, 256);
        processor.circuitType->setDenormalisedValueNotifyingHost ((float) type);
        juce::AudioBuffer<float> buffer (2, 256);
        buffer.clear();
        juce::MidiBuffer midi;
        processor.processBlock (buffer, midi);

        const auto expected = type == 1 ? std::optional<Response> (Response::a)
                              : type == 3 ? std::optional<Response> (Response::b)
                                          : std::nullopt;
        EXPECT_EQ (processor.getSelectedImpulseResponse(), expected) << "circuit " << type;

        // Back and forth: each switch takes effect in the block that carries it.
        for (int next : { 3, 1, 3 })
        {
            processor.circuitType->setDenormalisedValueNotifyingHost ((float) next);
            processor.processBlock (buffer, midi);
            EXPECT_EQ (processor.getSelectedImpulseResponse(), next == 1 ? Response::a : Response::b) << "circuit " << next;
        }
    }
}

TEST (ImpulseResponseStage, FreshInstancesRenderTheSameAndStartNoLouderThanTheyGoOn)
{
    const auto input = steadyChord ((int) (4.0 * sampleRate));
    const int switchSample = 2 * (int) sampleRate / blockSize * blockSize;

    for (bool nonRealtime : { false, true })
    {
        for (auto [firstType, secondType] : { std::pair<int, int> { 1, 3 }, std::pair<int, int> { 3, 1 } })
        {
            SCOPED_TRACE (juce::String (nonRealtime ? "non-realtime" : "realtime") + ", circuit "
                          + juce::String (firstType) + " then " + juce::String (secondType));

            const auto first = render (input, nonRealtime, firstType, secondType, switchSample);
            const auto second = render (input, nonRealtime, firstType, secondType, switchSample);

            for (int ch = 0; ch < 2; ++ch)
                ASSERT_EQ (std::memcmp (first.getReadPointer (ch), second.getReadPointer (ch),
                                        sizeof (float) * (size_t) first.getNumSamples()), 0)
                    << "channel " << ch << " differs between two fresh instances";

            // The first second of each circuit against the one after it. The chord starts at full level, and its
            // onset through the circuit and the voicing overshoots the steady peak: at a fresh instance's first
            // sample by as much as in a pedal that has been running (13.4 % with SWEDE, the same peak to 1e-5), and
            // by up to about 3 % after a switch, whose fade-in softens it. A response arriving late (the input
            // passed through unvoiced until then) shows as 3 times louder.
            const double switchSeconds = switchSample / sampleRate;
            EXPECT_LE (peakBetween (first, 0.0, 1.0), 1.15f * peakBetween (first, 1.0, switchSeconds));
            EXPECT_LE (peakBetween (first, switchSeconds, switchSeconds + 1.0),
                       1.05f * peakBetween (first, switchSeconds + 1.0, 4.0));
            EXPECT_GT (peakBetween (first, 1.0, switchSeconds), 0.01f);
        }
    }
}
