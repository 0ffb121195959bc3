// The stored engine outputs (tests/golden) from the engine alone, driven in the order the processor drives it:
// prepared, designed, updated with the defaults and set to start from silence, then one silent block with the case's
// values, prepared again at the same rate (as hosts often do before playback) and the input in blocks.
// FERROX_REGENERATE_GOLDEN=1 makes this test write the stored files instead of comparing.

#include "engine/FerroxEngine.h"
#include "golden/GoldenCases.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
    /** Plays the processor's part: a tone control the engine moves is written, and that write makes the next
        block's update apply the values again, as a parameter write does in the processor. */
    struct ProcessorLikeFeedback : EngineFeedback
    {
        EngineParameters parameters;
        bool pendingChange = true;
        int latency = 0;

        void circuitTypeApplied (int, const char*) override {}
        void latencyChanged (int samples) override { latency = samples; }

        void moveToneControls (float toneLow, float toneHigh) override
        {
            if (std::not_equal_to<float>() (parameters.toneLow, toneLow))
            {
                parameters.toneLow = toneLow;
                pendingChange = true;
            }

            if (std::not_equal_to<float>() (parameters.toneHigh, toneHigh))
            {
                parameters.toneHigh = toneHigh;
                pendingChange = true;
            }
        }
    };

    EngineParameters parametersFor (const Golden::Controls& c)
    {
        EngineParameters p;
        p.hq = c.hq ? 1.0f : 0.0f;
        p.power = c.power;
        p.circuitType = c.circuitType;
        p.toneLow = c.toneLow;
        p.toneHigh = c.toneHigh;
        p.dist = c.dist;
        p.level = c.level;
        p.inputGainDb = c.inputGainDb;
        p.outputGainDb = c.outputGainDb;
        p.bypassDistortion = c.bypassDistortion ? 1.0f : 0.0f;
        p.noiseGate = c.noiseGate;
        p.mix = c.mix;
        return p;
    }

    std::vector<float> renderThroughEngine (const Golden::Case& c)
    {
        ProcessorLikeFeedback feedback;
        FerroxEngine engine (feedback);

        const auto runBlock = [&] (juce::AudioBuffer<float>& buffer)
        {
            feedback.parameters.changed = feedback.pendingChange;
            feedback.pendingChange = false;
            engine.updateEngine (feedback.parameters);
            engine.process (buffer, c.numChannels);
        };

        engine.prepare (c.sampleRate, c.blockSize, c.numChannels);
        engine.prepareEngine (engine.getDesignRate());
        engine.updateEngine (feedback.parameters);
        engine.reset();
        engine.startFromSilence();

        feedback.parameters = parametersFor (c.controls);
        feedback.pendingChange = true;

        juce::AudioBuffer<float> block (c.numChannels, c.blockSize);
        block.clear();
        runBlock (block);
        engine.prepare (c.sampleRate, c.blockSize, c.numChannels);

        if (circuitVariant (c.controls.circuitType).impulseResponse != CircuitImpulseResponse::none)
        {
            EXPECT_TRUE (engine.getSelectedImpulseResponse().has_value());
        }

        return Golden::runInBlocks (c, runBlock);
    }
}

TEST (EngineGolden, EveryStoredCaseComesOutBitForBit)
{
    for (const auto& c : Golden::cases())
    {
        SCOPED_TRACE (c.name);
        const auto output = renderThroughEngine (c);

        if (Golden::regenerating())
        {
            ASSERT_TRUE (Golden::writeStored (c, output));
            continue;
        }

        EXPECT_EQ (Golden::compare (Golden::readStored (c), output), "");
    }
}
