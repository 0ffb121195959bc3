// The noise gate's adaptive coefficients without a full exp call per sample, against the plain computation.

#include "engine/ExactFloatExp.h"
#include "engine/KeyedNoiseGate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace
{
    bool sameBits (float a, float b)
    {
        std::uint32_t x, y;
        std::memcpy (&x, &a, sizeof x);
        std::memcpy (&y, &b, sizeof y);
        return x == y;
    }

    /** The gate as written before its coefficients were cached: two exp calls on every sample. */
    struct ReferenceGate
    {
        double sampleRate = 44100.0;
        float coefA = 0.0f, coefB = 0.0f, threshold = 0.0f, holdSamples = 0.0f;
        int closeCount = 0, openCount = 0;
        float envelope = 0.0f, target = 0.0f, previousGain = 0.0f, gain = 0.0f;
        float adaptCoef = 0.0f, peak = 0.0f, meanSquare = 1.0f, baseTimeA = 40.0f, baseTimeB = 40.0f;

        static float coefficient (double milliseconds, double rate)
        {
            return static_cast<float> (std::exp (-1.0 / (milliseconds * rate * 0.001)));
        }

        void prepare (double rate)
        {
            sampleRate = rate;
            coefA = static_cast<float> (std::exp (-1.0 / (rate * 10.0 * 0.001)));
            coefB = static_cast<float> (std::exp (-1.0 / (rate * 100.0 * 0.001)));
            threshold = 3.1622778e-5f;
            holdSamples = static_cast<float> (3.0 * rate * 0.001);
            adaptCoef = coefficient (200.0, rate);
        }

        float process (float key, float x)
        {
            const float s = key * key;
            const float w = adaptCoef;
            peak = std::max (peak * w + s * (1.0f - w), s);
            meanSquare = static_cast<float> (static_cast<double> (w * meanSquare + (1.0f - w) * s) + 1e-13);
            const float r = static_cast<float> (static_cast<double> (peak / meanSquare) + 1e-13);
            const float tA = 2.0f * baseTimeA / r;
            const float tB = 2.0f * baseTimeB / r;
            coefA = coefficient (static_cast<double> (std::max (3.0f, tA)), sampleRate);
            coefB = coefficient (static_cast<double> (std::max (3.0f, tB - tA)), sampleRate);

            const double k = std::abs (static_cast<double> (key));
            const double env = static_cast<double> (envelope);
            envelope = static_cast<float> (std::max (k - env, 0.0) * (1.0 - static_cast<double> (coefA))
                                           + static_cast<double> (coefB) * env);
            target = envelope < threshold ? 0.0f : 1.0f;

            if (previousGain > target)
            {
                openCount = 0;
                ++closeCount;

                if (! (holdSamples > static_cast<float> (closeCount)))
                    gain = coefA * gain + (1.0f - coefA) * target;
            }
            else
            {
                closeCount = 0;
                ++openCount;

                if (! (holdSamples > static_cast<float> (openCount)))
                    gain = coefB * gain + (1.0f - coefB) * target;
            }

            previousGain = gain;
            return x * gain;
        }
    };
}

TEST (GateCoefficientEquality, ExactFloatExpRoundsLikeGlibcExp)
{
    // Dense and random arguments over the shortcut's range and a little beyond, plus its edges.
    std::vector<double> arguments { 0.0, -0.0, 0.0625, -0.0625, 0.0625000001, -1e-300, 1e-300,
                                    -1.0 / (3.0 * 22050.0 * 0.001), -1.0 / (3.0 * 192000.0 * 0.001),
                                    std::nan (""), -INFINITY, INFINITY, -30.0 };

    for (int i = -2000000; i <= 2000000; ++i)
        arguments.push_back (static_cast<double> (i) * (0.07 / 2000000.0));

    std::mt19937_64 generator (5);
    std::uniform_real_distribution<double> distribution (-0.07, 0.07);

    for (int i = 0; i < 2000000; ++i)
        arguments.push_back (distribution (generator));

    // The array form runs the same arguments in one call (its vector loop and its fallback both get used).
    std::vector<float> arrayResults (arguments.size());
    exactFloatExp (arguments.data(), arrayResults.data(), static_cast<int> (arguments.size()));

    int mismatches = 0;

    for (size_t i = 0; i < arguments.size(); ++i)
    {
        const double x = arguments[i];
        const float expected = static_cast<float> (std::exp (x));

        for (const float actual : { exactFloatExp (x), arrayResults[i] })
            if (! sameBits (expected, actual) && ! (std::isnan (expected) && std::isnan (actual)))
                if (++mismatches <= 5)
                    ADD_FAILURE() << "exp(" << x << "): " << actual << " instead of " << expected;
    }

    EXPECT_EQ (mismatches, 0);
}

namespace
{
    /** A key that sweeps the crest factor: a steady sine, noise bursts with gaps, pluck-like decays and silence,
        a quarter of a second each, and a noise signal to gate. */
    struct GateInput
    {
        std::vector<float> keys, signal;

        GateInput (double rate, int length, unsigned seed, double pitch)
        {
            std::mt19937 generator (seed);
            std::uniform_real_distribution<float> noise (-1.0f, 1.0f);

            for (int n = 0; n < length; ++n)
            {
                const double t = n / rate;
                const int section = static_cast<int> (t * 4.0) % 4;
                float key = 0.0f;

                if (section == 0)
                    key = 0.3f * static_cast<float> (std::sin (2.0 * 3.14159265358979323846 * pitch * t));
                else if (section == 1)
                    key = (n / 600) % 3 == 0 ? 0.5f * noise (generator) : 0.0f;
                else if (section == 2)
                    key = static_cast<float> (std::exp (-8.0 * std::fmod (t, 0.125)) * std::sin (2.0 * 3.14159265358979323846 * 0.45 * pitch * t));

                keys.push_back (key);
                signal.push_back (noise (generator));
            }
        }
    };

    /** Compares a gated signal with the reference gate's output and checks that the gate both opened and closed. */
    void expectSameAsReference (const std::vector<float>& actual, const std::vector<float>& expected,
                                float loudestGain, float quietestGain)
    {
        int mismatches = 0;

        for (size_t n = 0; n < actual.size(); ++n)
            if (! sameBits (expected[n], actual[n]) && ++mismatches <= 5)
                ADD_FAILURE() << "sample " << n << ": " << actual[n] << " instead of " << expected[n];

        EXPECT_EQ (mismatches, 0);

        // The run must have opened and then closed the gate, or it compared nothing worth comparing.
        EXPECT_GT (loudestGain, 0.9f);
        EXPECT_LT (quietestGain, 0.1f);
    }
}

TEST (GateCoefficientEquality, GainFollowsTheReferenceGateBitForBit)
{
    for (const double rate : { 44100.0, 48000.0 })
    {
        SCOPED_TRACE (rate);

        // The gate runs sample by sample (block length 0 below) and in blocks of several lengths around the
        // block path's internal stretch of 64, every third stretch sample by sample so that the paths hand over.
        for (const int blockLength : { 0, 1, 63, 64, 65, 256, 1000 })
        {
            SCOPED_TRACE (blockLength);

            KeyedNoiseGate gate;
            ReferenceGate reference;
            gate.prepare (rate);
            reference.prepare (rate);

            for (const float threshold : { 1e-4f, 0.02f })
            {
                gate.setThreshold (threshold);
                reference.threshold = threshold;

                const auto length = static_cast<int> (rate * 3.0);
                GateInput input (rate, length, 9, 440.0);
                std::vector<float> expected;

                for (int n = 0; n < length; ++n)
                    expected.push_back (reference.process (input.keys[(size_t) n], input.signal[(size_t) n]));

                float loudestGain = 0.0f, quietestGain = 1.0f;

                for (int start = 0; start < length;)
                {
                    const bool sampleBySample = blockLength == 0 || (start / std::max (blockLength, 1)) % 3 == 2;
                    const int count = std::min (blockLength == 0 ? 1 : blockLength, length - start);
                    float* samples = input.signal.data() + start;

                    if (sampleBySample)
                        for (int n = 0; n < count; ++n)
                            samples[n] = gate.process (input.keys[(size_t) (start + n)], samples[n]);
                    else
                        gate.processBlock (input.keys.data() + start, samples, count);

                    start += count;
                    loudestGain = std::max (loudestGain, gate.getGain());

                    if (loudestGain > 0.9f)
                        quietestGain = std::min (quietestGain, gate.getGain());
                }

                expectSameAsReference (input.signal, expected, loudestGain, quietestGain);
                EXPECT_FLOAT_EQ (gate.getClosingCoefficient(), reference.coefA);
                EXPECT_FLOAT_EQ (gate.getOpeningCoefficient(), reference.coefB);
            }
        }
    }
}

TEST (GateCoefficientEquality, StereoChannelsGatedSideBySideMatchTheirOwnReferences)
{
    constexpr double rate = 48000.0;
    const auto length = static_cast<int> (rate * 3.0);

    // The channels get different keys, so their gates open and close at different times.
    GateInput left (rate, length, 9, 440.0), right (rate, length, 17, 310.0);
    KeyedNoiseGate gates[2];
    ReferenceGate references[2];
    std::vector<float> expected[2];

    for (int ch = 0; ch < 2; ++ch)
    {
        gates[ch].prepare (rate);
        gates[ch].setThreshold (0.02f);
        references[ch].prepare (rate);
        references[ch].threshold = 0.02f;
        const GateInput& input = ch == 0 ? left : right;

        for (int n = 0; n < length; ++n)
            expected[ch].push_back (references[ch].process (input.keys[(size_t) n], input.signal[(size_t) n]));
    }

    float loudestGain[2] { 0.0f, 0.0f }, quietestGain[2] { 1.0f, 1.0f };

    for (int start = 0; start < length; start += 300)
    {
        const int count = std::min (300, length - start);
        KeyedNoiseGate* gatePointers[] { &gates[0], &gates[1] };
        const float* keys[] { left.keys.data() + start, right.keys.data() + start };
        float* samples[] { left.signal.data() + start, right.signal.data() + start };
        KeyedNoiseGate::processBlocks (gatePointers, keys, samples, 2, count);

        for (int ch = 0; ch < 2; ++ch)
        {
            loudestGain[ch] = std::max (loudestGain[ch], gates[ch].getGain());

            if (loudestGain[ch] > 0.9f)
                quietestGain[ch] = std::min (quietestGain[ch], gates[ch].getGain());
        }
    }

    expectSameAsReference (left.signal, expected[0], loudestGain[0], quietestGain[0]);
    expectSameAsReference (right.signal, expected[1], loudestGain[1], quietestGain[1]);
}
