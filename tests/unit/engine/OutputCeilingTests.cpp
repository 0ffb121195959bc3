// The soft ceiling of the Bypass Distortion path: below +24 dBFS every sample passes bit for bit, above it the
// level bends towards +30 dBFS and never passes it, and the engine applies it only while Bypass Distortion is on.

#include "engine/FerroxEngine.h"
#include "engine/OutputCeiling.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace
{
    std::uint32_t bitsOf (float x)
    {
        std::uint32_t bits;
        std::memcpy (&bits, &x, sizeof bits);
        return bits;
    }

    float decibels (float gain) { return 20.0f * std::log10 (gain); }

    struct SilentFeedback : EngineFeedback
    {
        void circuitTypeApplied (int, const char*) override {}
        void latencyChanged (int) override {}
        void moveToneControls (float, float) override {}
    };

    /** The peak of the engine's output for the loudest settings (Dist, Level, both tone controls and both gains at
        their maximum) and a full-scale sine sweep from 20 Hz to 20 kHz. */
    float loudestPeak (int circuitType, bool hq, bool bypassDistortion)
    {
        constexpr double rate = 48000.0;
        constexpr int blockSize = 256;

        SilentFeedback feedback;
        FerroxEngine engine (feedback);
        engine.prepare (rate, blockSize, 2);
        engine.prepareEngine (engine.getDesignRate());

        EngineParameters parameters;
        parameters.circuitType = circuitType;
        parameters.hq = hq ? 1.0f : 0.0f;
        parameters.dist = 1.0f;
        parameters.level = 1.0f;
        parameters.toneLow = 1.0f;
        parameters.toneHigh = 1.0f;
        parameters.inputGainDb = 24.0f;
        parameters.outputGainDb = 24.0f;
        parameters.bypassDistortion = bypassDistortion ? 1.0f : 0.0f;
        engine.updateEngine (parameters);
        parameters.changed = false;

        juce::AudioBuffer<float> buffer (2, blockSize);
        double phase = 0.0;
        float peak = 0.0f;
        const int numSamples = static_cast<int> (rate * 2.0);

        for (int start = 0; start < numSamples; start += blockSize)
        {
            for (int n = 0; n < blockSize; ++n)
            {
                const double seconds = (start + n) / rate;
                phase += 2.0 * juce::MathConstants<double>::pi * 20.0 * std::pow (1000.0, seconds / 2.0) / rate;

                for (int ch = 0; ch < 2; ++ch)
                    buffer.setSample (ch, n, static_cast<float> (std::sin (phase)));
            }

            engine.updateEngine (parameters);
            engine.process (buffer, 2);
            peak = std::max (peak, buffer.getMagnitude (0, blockSize));
        }

        return peak;
    }
}

TEST (OutputCeiling, SamplesUpToTwentyFourDecibelsPassBitForBit)
{
    const float below[] = { 0.0f, -0.0f, 1.0e-40f, 0.5f, -1.0f, 8.0f, -15.84893f, OutputCeiling::knee,
                            -OutputCeiling::knee, std::nextafter (OutputCeiling::knee, 0.0f) };

    for (const float x : below)
        EXPECT_EQ (bitsOf (OutputCeiling::apply (x)), bitsOf (x)) << x;

    EXPECT_TRUE (std::isnan (OutputCeiling::apply (std::numeric_limits<float>::quiet_NaN())));
}

TEST (OutputCeiling, AboveTheKneeTheLevelBendsSmoothlyAndStaysBelowThirtyDecibels)
{
    float previous = OutputCeiling::knee;

    for (float x = OutputCeiling::knee * 1.0001f; x < 1.0e6f; x *= 1.01f)
    {
        const float y = OutputCeiling::apply (x);
        ASSERT_GE (y, previous) << x;                          // monotonic
        ASSERT_LE (y, x) << x;                                 // it never raises
        ASSERT_LE (y, OutputCeiling::ceiling) << x;            // bounded
        EXPECT_EQ (OutputCeiling::apply (-x), -y) << x;        // the same for both polarities
        previous = y;
    }

    // No corner at the knee: just above it the slope is still 1.
    const float justAbove = OutputCeiling::knee + 0.01f;
    EXPECT_NEAR (OutputCeiling::apply (justAbove), justAbove, 1.0e-5f);

    EXPECT_NEAR (decibels (OutputCeiling::apply (1.0e4f)), 30.0f, 0.01f);
    EXPECT_EQ (OutputCeiling::apply (std::numeric_limits<float>::infinity()), OutputCeiling::ceiling);
    EXPECT_EQ (OutputCeiling::apply (-std::numeric_limits<float>::infinity()), -OutputCeiling::ceiling);
}

TEST (OutputCeiling, BypassDistortionAtTheLoudestSettingsStaysBelowThirtyDecibels)
{
    // 808 Mod has the largest drive factor (x101), Tarvy the largest make-up gain, SMM-1 the next largest drive;
    // without the ceiling these three reached +87 to +91 dBFS.
    for (const int type : { 2, 4, 6 })
    {
        for (const bool hq : { false, true })
        {
            SCOPED_TRACE (testing::Message() << "circuit " << type << ", HQ " << hq);
            const float peak = loudestPeak (type, hq, true);
            EXPECT_LE (peak, OutputCeiling::ceiling);
            EXPECT_GT (peak, OutputCeiling::knee);   // the ceiling is what bounds it
        }
    }
}

TEST (OutputCeiling, TheDistortedPathIsNotBent)
{
    // With the diode clippers in, the loudest settings reach about +33 dBFS (the two +24 dB gains around the
    // pedal); the ceiling belongs to the Bypass Distortion path only and leaves that alone.
    EXPECT_GT (decibels (loudestPeak (1, false, false)), 31.0f);
}
