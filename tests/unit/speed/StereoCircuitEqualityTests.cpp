// The stereo fast path of the pedal circuit against the scalar chain it replaces on the audio thread.
// PedalCircuit::processSample, the chain one sample at a time, is the reference: processPair must give every output
// sample bit for bit.

#include "engine/CircuitTypes.h"
#include "engine/DiodeTableBank.h"
#include "engine/PedalCircuit.h"
#include "support/CircuitTestSignals.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <random>
#include <vector>

namespace
{
    using CircuitTestSignals::tablesFor;
    using CircuitTestSignals::guitarLike;

    bool sameBits (float a, float b)
    {
        std::uint32_t x, y;
        std::memcpy (&x, &a, sizeof x);
        std::memcpy (&y, &b, sizeof y);
        return x == y;
    }

    /** Index of the first sample whose bits differ, or -1. */
    long firstDifference (const std::vector<float>& a, const std::vector<float>& b)
    {
        for (std::size_t n = 0; n < a.size(); ++n)
            if (! sameBits (a[n], b[n]))
                return static_cast<long> (n);

        return -1;
    }

    struct Controls { float dist, toneLow, toneHigh, level; };

    /** One engine-like control schedule: per block of 256, the controls move, and at one point Bypass Distortion
        is switched on for a while and the fade-in is re-armed as a circuit switch does.
    */
    struct Schedule
    {
        Controls forBlock (int block, bool right, bool sameForBothChannels) const
        {
            const float t = static_cast<float> (block % 97) / 96.0f;
            Controls c { 0.2f + 0.8f * t, 1.0f - t, 0.3f + 0.4f * t, 0.4f + 0.6f * t };

            if (right && ! sameForBothChannels)
                c = { 1.0f - 0.7f * t, 0.5f * t, 1.0f - t, 0.9f };

            return c;
        }

        static bool bypassedIn (int block) { return block >= 40 && block < 60; }
        static bool rearmsFadeIn (int block) { return block == 80; }
    };

    void applyBlockSettings (PedalCircuit& circuit, const Controls& c, int block, float inputGain, float outputGain)
    {
        circuit.setControls (c.dist, c.toneLow, c.toneHigh, c.level);
        circuit.setDistortionBypassed (Schedule::bypassedIn (block));
        circuit.setGains (inputGain, outputGain);

        if (Schedule::rearmsFadeIn (block))
            circuit.armFadeIn();
    }

    struct PairRun { std::vector<float> left, right; };

    /** Runs the same schedule through the scalar reference and through processPair, from identical circuits. */
    void runBothWays (int type, double designRate, bool sameControls, PairRun& reference, PairRun& paired)
    {
        const juce::ScopedNoDenormals flushDenormals;   // FTZ and DAZ, as the engine runs
        const auto& tables = tablesFor (designRate);

        PedalCircuit referenceCircuits[2], pairedCircuits[2];

        for (auto* circuit : { &referenceCircuits[0], &referenceCircuits[1], &pairedCircuits[0], &pairedCircuits[1] })
            circuit->prepare (designRate, type, tables);

        reference = { guitarLike (designRate, 2.0, 1), guitarLike (designRate, 2.0, 2) };
        paired = reference;

        constexpr int blockSize = 256;
        const int numSamples = static_cast<int> (reference.left.size());

        for (int start = 0, block = 0; start < numSamples; start += blockSize, ++block)
        {
            const int length = std::min (blockSize, numSamples - start);
            const float inputGain = block % 50 < 25 ? 1.0f : 3.98f;
            const float outputGain = 0.7f;

            for (int ch = 0; ch < 2; ++ch)
            {
                const Controls c = Schedule().forBlock (block, ch == 1, sameControls);
                applyBlockSettings (referenceCircuits[ch], c, block, inputGain, outputGain);
                applyBlockSettings (pairedCircuits[ch], c, block, inputGain, outputGain);
            }

            for (int n = start; n < start + length; ++n)
            {
                reference.left[(std::size_t) n] = referenceCircuits[0].processSample (reference.left[(std::size_t) n]);
                reference.right[(std::size_t) n] = referenceCircuits[1].processSample (reference.right[(std::size_t) n]);
            }

            PedalCircuit::processPair (pairedCircuits[0], pairedCircuits[1],
                                       paired.left.data() + start, paired.right.data() + start, length);
        }
    }
}

TEST (StereoCircuitEquality, PairedChannelsMatchTheScalarChainBitForBitForEveryTypeAndRate)
{
    // 44.1 and 48 kHz with HQ off, and the doubled design rates HQ runs the circuits at.
    for (const double designRate : { 44100.0, 48000.0, 88200.0, 96000.0 })
    {
        for (int type = 0; type < numCircuitTypes; ++type)
        {
            SCOPED_TRACE (testing::Message() << circuitVariant (type).name << " at " << designRate << " Hz");

            PairRun reference, paired;
            runBothWays (type, designRate, true, reference, paired);

            EXPECT_EQ (firstDifference (reference.left, paired.left), -1);
            EXPECT_EQ (firstDifference (reference.right, paired.right), -1);

            // The comparison means something only if the chain is producing sound.
            float loudest = 0.0f;

            for (const float y : paired.left)
                loudest = std::max (loudest, std::abs (y));

            EXPECT_GT (loudest, 0.01f);
        }
    }
}

TEST (StereoCircuitEquality, EachLaneKeepsItsOwnCoefficients)
{
    // Different Dist, tone and Level per channel: a lane reading the other lane's coefficients shows at once.
    for (const int type : { 0, 1, 8 })
    {
        SCOPED_TRACE (circuitVariant (type).name);

        PairRun reference, paired;
        runBothWays (type, 48000.0, false, reference, paired);

        EXPECT_EQ (firstDifference (reference.left, paired.left), -1);
        EXPECT_EQ (firstDifference (reference.right, paired.right), -1);
        EXPECT_NE (firstDifference (reference.left, reference.right), -1);
    }
}

TEST (StereoCircuitEquality, CircuitsThatDifferInTheirStagesFallBackToTheScalarChain)
{
    const auto& tables = tablesFor (48000.0);
    const auto input = guitarLike (48000.0, 0.5, 3);

    struct Case { const char* what; int leftType, rightType; bool rightBypassed; bool rightFadeIn; };

    for (const Case& c : { Case { "different types", 0, 8, false, false },
                           Case { "one channel bypassed", 4, 4, true, false },
                           Case { "fade-ins at different points", 6, 6, false, true } })
    {
        SCOPED_TRACE (c.what);
        const juce::ScopedNoDenormals flushDenormals;   // FTZ and DAZ, as the engine runs

        PedalCircuit referenceCircuits[2], pairedCircuits[2];

        for (int i = 0; i < 2; ++i)
        {
            for (auto* circuit : { &referenceCircuits[i], &pairedCircuits[i] })
            {
                circuit->prepare (48000.0, i == 0 ? c.leftType : c.rightType, tables);
                circuit->setControls (0.6f, 0.4f, 0.7f, 0.8f);
                circuit->setDistortionBypassed (i == 1 && c.rightBypassed);

                if (i == 0 && c.rightFadeIn)
                    circuit->cancelFadeIn();
            }
        }

        EXPECT_FALSE (PedalCircuit::canRunAsPair (pairedCircuits[0], pairedCircuits[1]));

        std::vector<float> referenceLeft (input), referenceRight (input), left (input), right (input);

        for (std::size_t n = 0; n < input.size(); ++n)
        {
            referenceLeft[n] = referenceCircuits[0].processSample (referenceLeft[n]);
            referenceRight[n] = referenceCircuits[1].processSample (referenceRight[n]);
        }

        PedalCircuit::processPair (pairedCircuits[0], pairedCircuits[1], left.data(), right.data(),
                                   static_cast<int> (input.size()));

        EXPECT_EQ (firstDifference (referenceLeft, left), -1);
        EXPECT_EQ (firstDifference (referenceRight, right), -1);
    }
}
