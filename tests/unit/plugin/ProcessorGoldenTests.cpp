// The stored engine outputs (tests/golden) through the whole processor, as a host drives it: the processor's
// parameters, its block frame and its call sequence must produce exactly the bits the engine alone produces
// (tests/unit/engine/EngineGoldenTests.cpp, which also regenerates them).

#include "engine/CircuitTypes.h"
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

        // One silent block applies the controls, as a host's first block would; hosts then often prepare again at
        // the same rate before playback, which must leave the engine as it is.
        block.clear();
        processor.processBlock (block, midi);
        processor.prepareToPlay (c.sampleRate, c.blockSize);

        if (circuitVariant (c.controls.circuitType).impulseResponse != CircuitImpulseResponse::none)
        {
            EXPECT_TRUE (processor.getSelectedImpulseResponse().has_value());
        }

        return Golden::runInBlocks (c, [&] (juce::AudioBuffer<float>& slice) { processor.processBlock (slice, midi); });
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
