// The first note a freshly prepared pedal plays sounds as a note played after a pause. Offline hosts (Audacity's
// effects, renders) make a fresh instance for every run, so a first note the gate let through late, or not at all,
// would be lost on every one of them.

#include "engine/CircuitTypes.h"
#include "plugin/PluginProcessor.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 256;
    constexpr double pi = 3.14159265358979323846;

    /** A plucked low string: six harmonics of 110 Hz with a sharp attack and a decay, peaking near -12 dBFS. */
    std::vector<float> pluckedNote()
    {
        std::vector<float> note (static_cast<size_t> (0.35 * sampleRate));

        for (size_t n = 0; n < note.size(); ++n)
        {
            const double t = static_cast<double> (n) / sampleRate;
            double sum = 0.0;

            for (int harmonic = 1; harmonic <= 6; ++harmonic)
                sum += std::sin (2.0 * pi * 110.0 * harmonic * t) / harmonic;

            note[n] = static_cast<float> (0.15 * std::exp (-3.0 * t) * sum);
        }

        return note;
    }

    struct Setting
    {
        int circuitType;
        float noiseGate;
        bool hq;
    };

    /** A fresh instance, prepared as hosts prepare it and given the setting with its first block (as LV2 hosts and
        the renderer do), playing the note after the given stretch of silence. Returns the left output from the
        note's first sample on. */
    std::vector<float> play (const Setting& setting, const std::vector<float>& note, int silentSamples)
    {
        FerroxAudioProcessor processor { FerroxAudioProcessor::Options::withoutUserFiles() };
        processor.prepareToPlay (sampleRate, blockSize);
        processor.circuitType->setDenormalisedValueNotifyingHost (static_cast<float> (setting.circuitType));
        processor.noiseGate->setValueNotifyingHost (setting.noiseGate);
        processor.hq->setValueNotifyingHost (setting.hq ? 1.0f : 0.0f);

        const int total = silentSamples + static_cast<int> (note.size());
        juce::AudioBuffer<float> buffer (2, total);
        buffer.clear();

        for (int ch = 0; ch < 2; ++ch)
            buffer.copyFrom (ch, silentSamples, note.data(), static_cast<int> (note.size()));

        juce::MidiBuffer midi;

        for (int start = 0; start < total; start += blockSize)
        {
            juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), 2, start, juce::jmin (blockSize, total - start));
            processor.processBlock (block, midi);
        }

        const auto* left = buffer.getReadPointer (0);
        return { left + silentSamples, left + total };
    }
}

TEST (FirstNote, SoundsFromThirtyMillisecondsOnAsAfterHalfASecondOfSilence)
{
    // The first 30 ms hold the designed crossfade from the dry signal and the circuit's fade-in, which only the
    // note at the very start goes through; from there on the two must agree, whatever the circuit and the gate.
    const auto note = pluckedNote();
    const auto from = static_cast<size_t> (0.030 * sampleRate);

    for (int type = 0; type < numCircuitTypes; ++type)
    {
        for (const float gate : { 0.0f, 0.4f, 0.6f })
        {
            for (const bool hq : { false, true })
            {
                const Setting setting { type, gate, hq };
                const auto first = play (setting, note, 0);
                const auto afterSilence = play (setting, note, static_cast<int> (0.5 * sampleRate));

                float peak = 0.0f, largestDifference = 0.0f;

                for (size_t n = from; n < note.size(); ++n)
                {
                    peak = std::max (peak, std::abs (afterSilence[n]));
                    largestDifference = std::max (largestDifference, std::abs (first[n] - afterSilence[n]));
                }

                ASSERT_GT (peak, 1.0e-3f) << "the note must sound after silence";
                EXPECT_LE (juce::Decibels::gainToDecibels (largestDifference / peak, -300.0f), -60.0f)
                    << circuitVariant (type).name << ", Noise Gate " << gate * 100.0f << " %, HQ " << (hq ? "on" : "off");
            }
        }
    }
}
