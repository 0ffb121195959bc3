// The engine's block path (processBlock for one channel, processPair for two: the block passes and the vector tanh)
// against the exact chain run one sample at a time (processSample, glibc's tanhf), across the conditions the engine
// must be accurate in: every circuit type at every rate it designs for (44.1 to 192 kHz, HQ off and on), Dist from
// 0 to 100 %, Bypass Distortion, both extremes of both gains, from silence to +6 dBFS. The speed work is allowed a
// deviation of 1e-5 * max (1, |exact|); ours keeps the exact bits, and this test holds it to that.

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

    /** Largest |block - exact| / max (1, |exact|); infinite when only one side is a NaN. */
    double worstDeviation (const std::vector<float>& exact, const std::vector<float>& block)
    {
        double worst = 0.0;

        for (std::size_t n = 0; n < exact.size(); ++n)
        {
            if (std::isnan (exact[n]) != std::isnan (block[n]))
                return HUGE_VAL;

            if (! std::isnan (exact[n]))
                worst = std::max (worst, std::abs (static_cast<double> (block[n]) - exact[n])
                                             / std::max (1.0, std::abs (static_cast<double> (exact[n]))));
        }

        return worst;
    }

    bool sameBits (const std::vector<float>& a, const std::vector<float>& b)
    {
        return a.size() == b.size() && std::memcmp (a.data(), b.data(), a.size() * sizeof (float)) == 0;
    }
}

TEST (BlockPathAccuracy, EveryTypeRateAndSettingGivesTheExactChainsBits)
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

                    PedalCircuit exactLeft, exactRight, blockLeft, pairLeft, pairRight;

                    for (auto* circuit : { &exactLeft, &blockLeft, &pairLeft })
                        prepare (*circuit, type, designRate, setting);

                    for (auto* circuit : { &exactRight, &pairRight })
                        prepare (*circuit, type, designRate, setting);

                    std::vector<float> exactL = left, exactR = right, block = left, pairL = left, pairR = right;

                    for (std::size_t n = 0; n < exactL.size(); ++n)
                    {
                        exactL[n] = exactLeft.processSample (exactL[n]);
                        exactR[n] = exactRight.processSample (exactR[n]);
                    }

                    for (std::size_t start = 0; start < block.size(); start += blockSize)
                    {
                        const int length = static_cast<int> (std::min<std::size_t> (blockSize, block.size() - start));
                        blockLeft.processBlock (block.data() + start, length);
                        PedalCircuit::processPair (pairLeft, pairRight, pairL.data() + start, pairR.data() + start, length);
                    }

                    EXPECT_TRUE (sameBits (exactL, block)) << "one channel, worst deviation " << worstDeviation (exactL, block);
                    EXPECT_TRUE (sameBits (exactL, pairL)) << "pair, left, worst deviation " << worstDeviation (exactL, pairL);
                    EXPECT_TRUE (sameBits (exactR, pairR)) << "pair, right, worst deviation " << worstDeviation (exactR, pairR);

                    // The comparison means something only where the chain makes sound.
                    EXPECT_GT (*std::max_element (exactL.begin(), exactL.end()), 1.0e-4f);

                    worstOfAll = std::max ({ worstOfAll, worstDeviation (exactL, block), worstDeviation (exactL, pairL),
                                             worstDeviation (exactR, pairR) });
                }
            }
        }
    }

    std::printf ("worst deviation of the block path from the exact chain: %g of max (1, |exact|)\n", worstOfAll);
}
