// The engine as the processor drives it: parameter transfer, the SWEDE tone pinning, HQ, the impulse-response
// stage, the gate's placement, and extreme inputs at every circuit type.

#include "plugin/PluginProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
    void processBlocks (FerroxAudioProcessor& processor, int numBlocks, int blockSize = 256, float value = 0.0f)
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;

        for (int i = 0; i < numBlocks; ++i)
        {
            for (int ch = 0; ch < 2; ++ch)
                juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), value, blockSize);

            processor.processBlock (buffer, midi);
        }
    }
}

TEST (EngineUpdate, SwedePinsBothTonesAndRestoresThemWhenLeft)
{
    FerroxAudioProcessor processor { FerroxAudioProcessor::Options::withoutUserFiles() };
    processor.prepareToPlay (44100.0, 256);
    processor.toneLow->setValueNotifyingHost (0.2f);
    processor.toneHigh->setValueNotifyingHost (0.7f);
    processBlocks (processor, 2);

    processor.circuitType->setDenormalisedValueNotifyingHost (3.0f);
    processBlocks (processor, 1);
    EXPECT_FLOAT_EQ (processor.toneLow->getValue(), 1.0f);
    EXPECT_FLOAT_EQ (processor.toneHigh->getValue(), 1.0f);
    EXPECT_EQ (processor.getCircuitName(), "SWEDE");

    // The engine's own writes settle: one more update, then no further change requests.
    processBlocks (processor, 1);
    processBlocks (processor, 1);
    EXPECT_FALSE (processor.parametersChanged.load());

    processor.circuitType->setDenormalisedValueNotifyingHost (5.0f);
    processBlocks (processor, 1);
    EXPECT_FLOAT_EQ (processor.toneLow->getValue(), 0.2f);
    EXPECT_FLOAT_EQ (processor.toneHigh->getValue(), 0.7f);
    EXPECT_EQ (processor.getCircuitName(), "Zed");
}

TEST (EngineUpdate, NewerToneValuesOutrankTheOnesKeptFromBeforeSwede)
{
    // An instance on SWEDE (tones pinned at 1.0, 0.2 / 0.7 kept from before) leaves it in several ways; whatever
    // arrived after the pinning must stand, and only a tone still at the pinned maximum gets its kept value back.
    struct Case
    {
        const char* name;
        bool restoreState;
        float toneLow, toneHigh;    // written with the switch to circuit 0 (-1: not written)
        float expectedLow, expectedHigh;
    };

    const Case cases[] = {
        { "restored state", true, 0.7f, 0.6f, 0.7f, 0.6f },
        { "restored state at full tone", true, 1.0f, 1.0f, 1.0f, 1.0f },
        { "host moves Tone Low with the switch", false, 0.3f, -1.0f, 0.3f, 0.7f },
        { "plain switch", false, -1.0f, -1.0f, 0.2f, 0.7f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        FerroxAudioProcessor processor { FerroxAudioProcessor::Options::withoutUserFiles() };
        processor.prepareToPlay (44100.0, 256);

        // The state to restore: this instance's own, at circuit 0 with the case's tones.
        juce::MemoryBlock state;

        if (c.restoreState)
        {
            processor.toneLow->setValueNotifyingHost (c.toneLow);
            processor.toneHigh->setValueNotifyingHost (c.toneHigh);
            processor.getStateInformation (state);
        }

        processor.toneLow->setValueNotifyingHost (0.2f);
        processor.toneHigh->setValueNotifyingHost (0.7f);
        processBlocks (processor, 2);
        processor.circuitType->setDenormalisedValueNotifyingHost (3.0f);
        processBlocks (processor, 3);
        ASSERT_FLOAT_EQ (processor.toneLow->getValue(), 1.0f);

        if (c.restoreState)
        {
            processor.setStateInformation (state.getData(), static_cast<int> (state.getSize()));
        }
        else
        {
            processor.circuitType->setDenormalisedValueNotifyingHost (0.0f);

            if (c.toneLow >= 0.0f)
                processor.toneLow->setValueNotifyingHost (c.toneLow);
            if (c.toneHigh >= 0.0f)
                processor.toneHigh->setValueNotifyingHost (c.toneHigh);
        }

        processBlocks (processor, 3);
        EXPECT_EQ (processor.getActiveCircuitType(), 0);
        EXPECT_FLOAT_EQ (processor.toneLow->getValue(), c.expectedLow);
        EXPECT_FLOAT_EQ (processor.toneHigh->getValue(), c.expectedHigh);
    }
}

TEST (EngineUpdate, AHostChangeDuringAnUpdateIsNotLost)
{
    FerroxAudioProcessor processor { FerroxAudioProcessor::Options::withoutUserFiles() };
    processor.prepareToPlay (44100.0, 256);
    processBlocks (processor, 1);
    EXPECT_FALSE (processor.parametersChanged.load());

    // A change arriving after the flag was taken raises it again for the next block.
    processor.level->setValueNotifyingHost (0.9f);
    EXPECT_TRUE (processor.parametersChanged.load());
    processBlocks (processor, 1);
    EXPECT_FALSE (processor.parametersChanged.load());
}

TEST (EngineUpdate, CircuitTextFollowsTheActiveType)
{
    FerroxAudioProcessor processor { FerroxAudioProcessor::Options::withoutUserFiles() };
    processor.prepareToPlay (48000.0, 128);
    const char* names[] = { "Default", "MIJ Japan", "808 Mod", "SWEDE", "Tarvy", "Zed", "SMM-1", "FX56", "Filth" };

    for (int type = 0; type < 9; ++type)
    {
        processor.circuitType->setDenormalisedValueNotifyingHost (static_cast<float> (type));
        processBlocks (processor, 1, 128);
        EXPECT_EQ (processor.getActiveCircuitType(), type);
        EXPECT_EQ (processor.circuitType->getText (processor.circuitType->getValue(), 0), names[type]);
    }
}

TEST (EngineUpdate, HQReportsTheRoundedOversamplerLatencyAtTheNextBlock)
{
    FerroxAudioProcessor processor { FerroxAudioProcessor::Options::withoutUserFiles() };
    processor.prepareToPlay (44100.0, 256);

    processor.hq->setValueNotifyingHost (0.49f);
    processBlocks (processor, 1);
    EXPECT_EQ (processor.getLatencySamples(), 0);

    processor.hq->setValueNotifyingHost (0.5f);
    processBlocks (processor, 1);
    const int latency = processor.getLatencySamples();
    EXPECT_GT (latency, 0);
    EXPECT_LT (latency, 10);

    processor.hq->setValueNotifyingHost (0.0f);
    processBlocks (processor, 1);
    EXPECT_EQ (processor.getLatencySamples(), 0);
}

TEST (EngineUpdate, HQWithConstantInputShowsNoStepOnceSettled)
{
    FerroxAudioProcessor processor { FerroxAudioProcessor::Options::withoutUserFiles() };
    processor.prepareToPlay (44100.0, 256);
    processor.hq->setValueNotifyingHost (1.0f);
    processor.mix->setValueNotifyingHost (0.5f);
    processor.bypassDistortion->setValueNotifyingHost (1.0f);

    // DC into a circuit full of high-passes: the wet part decays to (near) zero, the dry half must stay flat.
    processBlocks (processor, 200, 256, 0.5f);
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;

    for (int ch = 0; ch < 2; ++ch)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), 0.5f, 256);

    processor.processBlock (buffer, midi);

    for (int n = 1; n < 256; ++n)
        ASSERT_NEAR (buffer.getSample (0, n), buffer.getSample (0, n - 1), 1e-5f) << n;
}

TEST (EngineUpdate, NoiseGateSilencesQuietInputEvenWithPowerOff)
{
    FerroxAudioProcessor processor { FerroxAudioProcessor::Options::withoutUserFiles() };
    processor.prepareToPlay (44100.0, 256);
    processor.power->setValueNotifyingHost (0.0f);
    processor.noiseGate->setValueNotifyingHost (1.0f);   // threshold -10 dB

    // A quiet 1 kHz tone, well below the threshold: the gate closes after its hold and release.
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    double phase = 0.0;
    float lastPeak = 1.0f;

    for (int block = 0; block < 400; ++block)
    {
        for (int n = 0; n < 256; ++n, phase += 2.0 * juce::MathConstants<double>::pi * 1000.0 / 44100.0)
            for (int ch = 0; ch < 2; ++ch)
                buffer.setSample (ch, n, 0.01f * static_cast<float> (std::sin (phase)));

        processor.processBlock (buffer, midi);
        lastPeak = buffer.getMagnitude (0, 0, 256);
    }

    EXPECT_LT (lastPeak, 1.0e-4f);

    // Gate at 0: the output is the blended (here: dry) signal.
    processor.noiseGate->setValueNotifyingHost (0.0f);

    for (int n = 0; n < 256; ++n)
        for (int ch = 0; ch < 2; ++ch)
            buffer.setSample (ch, n, 0.01f);

    processor.processBlock (buffer, midi);
    EXPECT_FLOAT_EQ (buffer.getSample (0, 100), 0.01f);
}

TEST (EngineUpdate, ExtremeInputsStayFiniteAndNormalAtEveryCircuitType)
{
    const float inputs[] = { 0.0f, 1.0e-30f, 1.0f, -1.0f };

    for (bool hq : { false, true })
    {
        for (int type = 0; type < 9; ++type)
        {
            FerroxAudioProcessor processor { FerroxAudioProcessor::Options::withoutUserFiles() };
            processor.prepareToPlay (44100.0, 256);
            processor.hq->setValueNotifyingHost (hq ? 1.0f : 0.0f);
            processor.circuitType->setDenormalisedValueNotifyingHost (static_cast<float> (type));
            processor.inputGainParameter->setValueNotifyingHost (1.0f);
            processor.noiseGate->setValueNotifyingHost (0.3f);

            juce::AudioBuffer<float> buffer (2, 256);
            juce::MidiBuffer midi;
            juce::Random random (type);

            for (float input : inputs)
            {
                for (int block = 0; block < 40; ++block)
                {
                    for (int ch = 0; ch < 2; ++ch)
                        for (int n = 0; n < 256; ++n)
                            buffer.setSample (ch, n, input != 0.0f && block % 2 == 0 && std::abs (input) >= 1.0f
                                                         ? (random.nextBool() ? input : -input)
                                                         : input);

                    processor.processBlock (buffer, midi);

                    for (int ch = 0; ch < 2; ++ch)
                        for (int n = 0; n < 256; ++n)
                        {
                            const float y = buffer.getSample (ch, n);
                            ASSERT_TRUE (std::isfinite (y)) << "type " << type << " HQ " << hq << " input " << input;
                            ASSERT_TRUE (y == 0.0f || std::abs (y) >= std::numeric_limits<float>::min())
                                << "subnormal at type " << type << " HQ " << hq << " input " << input;
                            ASSERT_LT (std::abs (y), 100.0f);
                        }
                }
            }
        }
    }
}
