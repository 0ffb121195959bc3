// The stored engine outputs (tests/golden) through the whole processor, as a host drives it: the processor's
// parameters, its block frame and its call sequence must produce exactly the bits the engine alone produces
// (tests/unit/engine/EngineGoldenTests.cpp, which also regenerates them).

#include "golden/GoldenCases.h"
#include "plugin/PluginProcessor.h"

#include <gtest/gtest.h>

namespace
{
    void applyControls (FerroxAudioProcessor& processor, const Golden::Controls& c)
    {
        processor.power->setValueNotifyingHost (c.power);
        processor.level->setValueNotifyingHost (c.level);
        processor.toneLow->setValueNotifyingHost (c.toneLow);
        processor.toneHigh->setValueNotifyingHost (c.toneHigh);
        processor.dist->setValueNotifyingHost (c.dist);
        processor.inputGainParameter->setDenormalisedValueNotifyingHost (c.inputGainDb);
        processor.outputGainParameter->setDenormalisedValueNotifyingHost (c.outputGainDb);
        processor.mix->setValueNotifyingHost (c.mix);
        processor.hq->setValueNotifyingHost (c.hq ? 1.0f : 0.0f);
        processor.noiseGate->setValueNotifyingHost (c.noiseGate);
        processor.circuitType->setDenormalisedValueNotifyingHost (static_cast<float> (c.circuitType));
        processor.bypassDistortion->setValueNotifyingHost (c.bypassDistortion ? 1.0f : 0.0f);
    }

    std::vector<float> renderThroughProcessor (const Golden::Case& c)
    {
        FerroxAudioProcessor processor { FerroxAudioProcessor::Options::withoutUserFiles() };

        if (c.numChannels == 1)
        {
            juce::AudioProcessor::BusesLayout layout;
            layout.inputBuses.add (juce::AudioChannelSet::mono());
            layout.outputBuses.add (juce::AudioChannelSet::mono());
            EXPECT_TRUE (processor.setBusesLayout (layout));
        }

        juce::AudioBuffer<float> block (c.numChannels, c.blockSize);
        juce::MidiBuffer midi;

        processor.prepareToPlay (c.sampleRate, c.blockSize);
        applyControls (processor, c.controls);

        // One silent block applies the controls (and queues an impulse response); preparing again at the same rate
        // then loads that response at once, without the convolution's crossfade, so every run starts alike.
        block.clear();
        processor.processBlock (block, midi);
        processor.prepareToPlay (c.sampleRate, c.blockSize);

        if (c.controls.circuitType == 1 || c.controls.circuitType == 3)
        {
            EXPECT_TRUE (processor.getSelectedImpulseResponse().has_value());
        }

        std::vector<std::vector<float>> channels;

        for (int ch = 0; ch < c.numChannels; ++ch)
            channels.push_back (Golden::input (ch));

        for (int start = 0; start < Golden::numSamples; start += c.blockSize)
        {
            const int length = std::min (c.blockSize, Golden::numSamples - start);
            juce::AudioBuffer<float> slice (block.getArrayOfWritePointers(), c.numChannels, length);

            for (int ch = 0; ch < c.numChannels; ++ch)
                slice.copyFrom (ch, 0, channels[(size_t) ch].data() + start, length);

            processor.processBlock (slice, midi);

            for (int ch = 0; ch < c.numChannels; ++ch)
                std::copy_n (slice.getReadPointer (ch), length, channels[(size_t) ch].begin() + start);
        }

        std::vector<float> output;

        for (const auto& channel : channels)
            output.insert (output.end(), channel.begin(), channel.end());

        return output;
    }
}

TEST (ProcessorGolden, EveryStoredCaseComesOutBitForBit)
{
    for (const auto& c : Golden::cases())
    {
        SCOPED_TRACE (c.name);
        const auto output = renderThroughProcessor (c);
        EXPECT_EQ (Golden::compare (Golden::readStored (c), output), "");
    }
}
