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

    int mismatches = 0;

    for (const double x : arguments)
    {
        const float expected = static_cast<float> (std::exp (x));
        const float actual = exactFloatExp (x);

        if (! sameBits (expected, actual) && ! (std::isnan (expected) && std::isnan (actual)))
            if (++mismatches <= 5)
                ADD_FAILURE() << "exp(" << x << "): " << actual << " instead of " << expected;
    }

    EXPECT_EQ (mismatches, 0);
}

TEST (GateCoefficientEquality, GainFollowsTheReferenceGateBitForBit)
{
    // Keys that sweep the crest factor: a steady sine, noise bursts with gaps, pluck-like decays and silence.
    for (const double rate : { 44100.0, 48000.0 })
    {
        SCOPED_TRACE (rate);

        KeyedNoiseGate gate;
        ReferenceGate reference;
        gate.prepare (rate);
        reference.prepare (rate);

        for (const float threshold : { 1e-4f, 0.02f })
        {
            gate.setThreshold (threshold);
            reference.threshold = threshold;

            std::mt19937 generator (9);
            std::uniform_real_distribution<float> noise (-1.0f, 1.0f);
            const auto length = static_cast<int> (rate * 3.0);
            int mismatches = 0;
            float loudestGain = 0.0f, quietestGain = 1.0f;

            for (int n = 0; n < length; ++n)
            {
                const double t = n / rate;
                const int section = static_cast<int> (t * 4.0) % 4;
                float key = 0.0f;

                if (section == 0)
                    key = 0.3f * static_cast<float> (std::sin (2.0 * 3.14159265358979323846 * 440.0 * t));
                else if (section == 1)
                    key = (n / 600) % 3 == 0 ? 0.5f * noise (generator) : 0.0f;
                else if (section == 2)
                    key = static_cast<float> (std::exp (-8.0 * std::fmod (t, 0.125)) * std::sin (2.0 * 3.14159265358979323846 * 196.0 * t));

                const float x = noise (generator);
                const float expected = reference.process (key, x);
                const float actual = gate.process (key, x);

                if (! sameBits (expected, actual) && ++mismatches <= 5)
                    ADD_FAILURE() << "sample " << n << ": " << actual << " instead of " << expected;

                loudestGain = std::max (loudestGain, gate.getGain());

                if (loudestGain > 0.9f)
                    quietestGain = std::min (quietestGain, gate.getGain());
            }

            EXPECT_EQ (mismatches, 0);
            EXPECT_FLOAT_EQ (gate.getClosingCoefficient(), reference.coefA);
            EXPECT_FLOAT_EQ (gate.getOpeningCoefficient(), reference.coefB);

            // The run must have opened and then closed the gate, or it compared nothing worth comparing.
            EXPECT_GT (loudestGain, 0.9f);
            EXPECT_LT (quietestGain, 0.1f);
        }
    }
}
