// The engine's block path (processBlock for one channel, processPair for two: the block passes, the tanh pass, the
// two lanes) against the same chain run one sample at a time (processSample), across the conditions the engine runs
// in: every circuit type at every rate it designs for (44.1 to 192 kHz, HQ off and on), Dist from 0 to 100 %, Bypass
// Distortion, both extremes of both gains, from silence to +6 dBFS. How the passes and lanes are arranged must not
// change a bit; how accurate the chain itself is, is ChainAccuracyTests.cpp's question.

#include "engine/CircuitTypes.h"
#include "engine/PedalCircuit.h"
#include "support/CircuitTestSignals.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace
{
    /** Guitar-like phrases at rising peak levels (silence, -60, -20, 0 and +6 dBFS), 30 ms each. */
    std::vector<float> levelSteps (double rate, unsigned seed)
    {
        const auto phrase = CircuitTestSignals::guitarLike (rate, 0.03, seed);
        float peak = 0.0f;

        for (const float x : phrase)
            peak = std::max (peak, std::abs (x));

        std::vector<float> samples;

        for (const float decibels : { -200.0f, -60.0f, -20.0f, 0.0f, 6.0f })
        {
            const float scale = decibels < -150.0f ? 0.0f : std::pow (10.0f, decibels / 20.0f) / peak;

            for (const float x : phrase)
                samples.push_back (x * scale);
        }

        return samples;
    }

    struct Setting
    {
        const char* name;
        float dist;
        bool bypassed;
        float inputGainDb, outputGainDb;
    };

    void prepare (PedalCircuit& circuit, int type, double designRate, const Setting& setting)
    {
        circuit.prepare (designRate, type, CircuitTestSignals::tablesFor (designRate));
        circuit.setControls (setting.dist, 0.5f, 0.5f, 0.5f);
        circuit.setDistortionBypassed (setting.bypassed);
        circuit.setGains (std::pow (10.0f, setting.inputGainDb / 20.0f), std::pow (10.0f, setting.outputGainDb / 20.0f));
    }

    /** Largest |block - reference| / max (1, |reference|); infinite when only one side is a NaN. */
    double worstDeviation (const std::vector<float>& reference, const std::vector<float>& block)
    {
        double worst = 0.0;

        for (std::size_t n = 0; n < reference.size(); ++n)
        {
            if (std::isnan (reference[n]) != std::isnan (block[n]))
                return HUGE_VAL;

            if (! std::isnan (reference[n]))
                worst = std::max (worst, std::abs (static_cast<double> (block[n]) - reference[n])
                                             / std::max (1.0, std::abs (static_cast<double> (reference[n]))));
        }

        return worst;
    }

    bool sameBits (const std::vector<float>& a, const std::vector<float>& b)
    {
        return a.size() == b.size() && std::memcmp (a.data(), b.data(), a.size() * sizeof (float)) == 0;
    }
}

TEST (BlockPath, EveryTypeRateAndSettingGivesTheSampleBySampleChainsBits)
{
    const Setting settings[] = {
        { "Dist 0 %", 0.0f, false, 0.0f, 0.0f },
        { "Dist 50 %", 0.5f, false, 0.0f, 0.0f },
        { "Dist 100 %", 1.0f, false, 0.0f, 0.0f },
        { "Dist 100 %, both gains +24 dB", 1.0f, false, 24.0f, 24.0f },
        { "Dist 0 %, both gains -24 dB", 0.0f, false, -24.0f, -24.0f },
        { "Dist 50 %, Input Gain +24 dB, Output Gain -24 dB", 0.5f, false, 24.0f, -24.0f },
        { "Dist 50 %, Input Gain -24 dB, Output Gain +24 dB", 0.5f, false, -24.0f, 24.0f },
        { "Bypass Distortion, both gains +24 dB", 0.5f, true, 24.0f, 24.0f },
    };

    const juce::ScopedNoDenormals flushDenormals;   // as the engine runs
    constexpr int blockSize = 256;
    double worstOfAll = 0.0;

    for (const double hostRate : { 44100.0, 48000.0, 96000.0, 192000.0 })
    {
        for (const bool hq : { false, true })
        {
            const double designRate = hq ? hostRate * 2.0 : hostRate;
            const auto left = levelSteps (designRate, 3), right = levelSteps (designRate, 4);

            for (int type = 0; type < numCircuitTypes; ++type)
            {
                for (const auto& setting : settings)
                {
                    SCOPED_TRACE (testing::Message() << circuitVariant (type).name << ", " << setting.name << ", "
                                                     << hostRate << " Hz, HQ " << (hq ? "on" : "off"));

                    PedalCircuit sampleLeft, sampleRight, blockLeft, pairLeft, pairRight;

                    for (auto* circuit : { &sampleLeft, &blockLeft, &pairLeft })
                        prepare (*circuit, type, designRate, setting);

                    for (auto* circuit : { &sampleRight, &pairRight })
                        prepare (*circuit, type, designRate, setting);

                    std::vector<float> sampleL = left, sampleR = right, block = left, pairL = left, pairR = right;

                    for (std::size_t n = 0; n < sampleL.size(); ++n)
                    {
                        sampleL[n] = sampleLeft.processSample (sampleL[n]);
                        sampleR[n] = sampleRight.processSample (sampleR[n]);
                    }

                    for (std::size_t start = 0; start < block.size(); start += blockSize)
                    {
                        const int length = static_cast<int> (std::min<std::size_t> (blockSize, block.size() - start));
                        blockLeft.processBlock (block.data() + start, length);
                        PedalCircuit::processPair (pairLeft, pairRight, pairL.data() + start, pairR.data() + start, length);
                    }

                    EXPECT_TRUE (sameBits (sampleL, block)) << "one channel, worst deviation " << worstDeviation (sampleL, block);
                    EXPECT_TRUE (sameBits (sampleL, pairL)) << "pair, left, worst deviation " << worstDeviation (sampleL, pairL);
                    EXPECT_TRUE (sameBits (sampleR, pairR)) << "pair, right, worst deviation " << worstDeviation (sampleR, pairR);

                    // The comparison means something only where the chain makes sound.
                    EXPECT_GT (*std::max_element (sampleL.begin(), sampleL.end()), 1.0e-4f);

                    worstOfAll = std::max ({ worstOfAll, worstDeviation (sampleL, block), worstDeviation (sampleL, pairL),
                                             worstDeviation (sampleR, pairR) });
                }
            }
        }
    }

    std::printf ("worst deviation of the block path from the chain one sample at a time: %g of max (1, |y|)\n", worstOfAll);
}
