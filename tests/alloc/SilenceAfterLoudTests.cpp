// A minute of silence after a loud signal, at every circuit type with HQ and the gate on and off: the decaying
// filter states must never put a subnormal number into the output (the blend and gate loops run with the host's
// floating-point mode, so nothing flushes them there). The CPU side of the same situation is measured by
// tools/benchmarks/DenormalBenchmarks.cpp.

#include "plugin/PluginProcessor.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;

    struct SubnormalCount
    {
        juce::int64 subnormal = 0;
        juce::int64 nonFinite = 0;
    };

    void count (const juce::AudioBuffer<float>& buffer, SubnormalCount& counts)
    {
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        {
            for (int n = 0; n < buffer.getNumSamples(); ++n)
            {
                const auto kind = std::fpclassify (buffer.getSample (ch, n));
                counts.subnormal += kind == FP_SUBNORMAL ? 1 : 0;
                counts.nonFinite += (kind == FP_NAN || kind == FP_INFINITE) ? 1 : 0;
            }
        }
    }

    /** Two seconds of a loud, full-scale chord-like signal with the pedal driven hard, then sixty seconds of digital
        silence; counts the subnormal and non-finite samples of the silent part. */
    SubnormalCount silenceAfterLoud (int type, bool hq, bool gate)
    {
        FerroxAudioProcessor processor;
        processor.prepareToPlay (sampleRate, blockSize);
        processor.hq->setValue (hq ? 1.0f : 0.0f);
        processor.noiseGate->setValue (gate ? 0.3f : 0.0f);
        processor.circuitType->setValue ((float) type / 23.0f);
        processor.inputGainParameter->setValue (1.0f);   // +24 dB into the pedal
        processor.dist->setValue (1.0f);

        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        SubnormalCount counts;

        for (int b = 0; b < (int) (2.0 * sampleRate) / blockSize; ++b)
        {
            for (int ch = 0; ch < 2; ++ch)
                for (int n = 0; n < blockSize; ++n)
                {
                    const auto t = (float) (b * blockSize + n) / (float) sampleRate;
                    buffer.setSample (ch, n, 0.5f * std::sin (6.2831853f * 82.4f * t)
                                                 + 0.5f * std::sin (6.2831853f * 123.5f * t));
                }

            processor.processBlock (buffer, midi);
        }

        for (int b = 0; b < (int) (60.0 * sampleRate) / blockSize; ++b)
        {
            buffer.clear();
            processor.processBlock (buffer, midi);
            count (buffer, counts);
        }

        return counts;
    }

    void expectNoSubnormalAfterLoud (bool gate)
    {
        for (int type = 0; type <= 8; ++type)
        {
            for (bool hq : { false, true })
            {
                SCOPED_TRACE ("circuit " + std::to_string (type) + (hq ? ", HQ on" : ", HQ off"));
                const auto counts = silenceAfterLoud (type, hq, gate);
                EXPECT_EQ (counts.subnormal, 0);
                EXPECT_EQ (counts.nonFinite, 0);
            }
        }
    }
}

TEST (SilenceAfterLoud, AMinuteOfSilenceWithTheGateOffNeverOutputsASubnormalSample)
{
    expectNoSubnormalAfterLoud (false);
}

// The gate's states decay through the subnormal range in silence; this caught them reaching the output before
// the gate ran with denormals flushed.
TEST (SilenceAfterLoud, AMinuteOfSilenceWithTheGateOnNeverOutputsASubnormalSample)
{
    expectNoSubnormalAfterLoud (true);
}
