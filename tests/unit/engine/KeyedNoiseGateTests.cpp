#include "engine/KeyedNoiseGate.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    constexpr double rate = 48000.0;
    constexpr double pi = 3.14159265358979323846;

    float sineKey (int n, double amplitude, double frequency = 1000.0)
    {
        return static_cast<float> (amplitude * std::sin (2.0 * pi * frequency * n / rate));
    }

    KeyedNoiseGate preparedGate (float threshold)
    {
        KeyedNoiseGate gate;
        gate.prepare (rate);
        gate.setThreshold (threshold);
        return gate;
    }

    /** Runs the gate with a 1 kHz sine key for the given time and returns the last gain. */
    float gainAfterSineKey (KeyedNoiseGate& gate, double amplitude, double seconds)
    {
        for (int n = 0; n < static_cast<int> (seconds * rate); ++n)
            gate.process (sineKey (n, amplitude), 1.0f);

        return gate.getGain();
    }
}

TEST (KeyedNoiseGate, OpensForKeysWellAboveTheThresholdAndClosesBelow)
{
    // The envelope of a sine key sits at a few percent of its amplitude (fast decay, slow rise), so a
    // key opens the gate when it is well above the threshold.
    struct Case { float threshold; double keyAmplitude; float expectedGain; };

    for (const Case& c : { Case { 1e-3f, 0.5, 1.0f },
                           Case { 1e-3f, 1e-5, 0.0f },
                           Case { 3.1622778e-5f, 0.01, 1.0f },
                           Case { 0.316f, 0.5, 0.0f } })
    {
        // The crest-factor trackers start from a mean square of 1 and need a few seconds to follow a quiet key.
        KeyedNoiseGate gate = preparedGate (c.threshold);
        EXPECT_NEAR (gainAfterSineKey (gate, c.keyAmplitude, 4.0), c.expectedGain, 1e-3f)
            << "threshold " << c.threshold << " key " << c.keyAmplitude;
    }
}

TEST (KeyedNoiseGate, GainIsAppliedToTheSignalNotTheKey)
{
    KeyedNoiseGate gate = preparedGate (1e-3f);
    gainAfterSineKey (gate, 0.5, 0.5);

    EXPECT_FLOAT_EQ (gate.process (0.5f, 0.25f), 0.25f * gate.getGain());
    EXPECT_FLOAT_EQ (gate.process (0.5f, -0.8f), -0.8f * gate.getGain());
}

TEST (KeyedNoiseGate, HoldsTheGainForThreeMillisecondsBeforeClosing)
{
    KeyedNoiseGate gate = preparedGate (1e-3f);
    gainAfterSineKey (gate, 0.5, 1.0);
    ASSERT_NEAR (gate.getGain(), 1.0f, 1e-3f);
    ASSERT_FLOAT_EQ (gate.getHoldSamples(), 144.0f);

    // Silence the key and wait for the envelope to drop under the threshold.
    int n = 0;

    while (gate.getEnvelope() >= gate.getThreshold() && n < 48000)
    {
        gate.process (0.0f, 1.0f);
        ++n;
    }

    ASSERT_LT (n, 48000);

    // The sample that saw the envelope drop starts the hold; the gain moves once it has run for 144 samples.
    const float heldGain = gate.getGain();
    int heldSamples = 1;

    while (heldSamples < 1000)
    {
        gate.process (0.0f, 1.0f);

        if (gate.getGain() < heldGain)
            break;

        ++heldSamples;
    }

    EXPECT_EQ (heldSamples, 143);

    // Then it closes with the slow (about 40 ms) release a sine key left behind.
    gainAfterSineKey (gate, 0.0, 0.5);
    EXPECT_LT (gate.getGain(), 1e-3f);
}

TEST (KeyedNoiseGate, ABurstShorterThanTheHoldDoesNotLiftAClosingGate)
{
    // While the gate closes, a key that pops over the threshold has to stay there for the 3 ms hold
    // before the gain turns back up.
    struct Case { int burstSamples; bool gainRises; };

    for (const Case& c : { Case { 24, false }, Case { 480, true } })
    {
        SCOPED_TRACE (c.burstSamples);

        KeyedNoiseGate gate = preparedGate (0.05f);
        ASSERT_NEAR (gainAfterSineKey (gate, 4.0, 2.0), 1.0f, 1e-3f);

        const float closingGain = gainAfterSineKey (gate, 0.0, 0.1);
        ASSERT_LT (closingGain, 0.5f);

        int samplesAboveThreshold = 0;
        float largestGain = 0.0f;

        for (int n = 0; n < 1000; ++n)
        {
            gate.process (n < c.burstSamples ? 4.0f : 0.0f, 1.0f);

            if (gate.getEnvelope() >= gate.getThreshold())
                ++samplesAboveThreshold;

            largestGain = std::max (largestGain, gate.getGain());
        }

        if (c.gainRises)
        {
            EXPECT_GT (largestGain, closingGain + 0.1f);
        }
        else
        {
            ASSERT_GT (samplesAboveThreshold, 0) << "the burst must cross the threshold";
            ASSERT_LT (static_cast<float> (samplesAboveThreshold), gate.getHoldSamples());
            EXPECT_LE (largestGain, closingGain);
        }
    }
}

TEST (KeyedNoiseGate, AGateThatHasSettledClosedOpensWithoutHold)
{
    // The hold counts from the last change of direction: a gate that has sat closed has long passed it.
    KeyedNoiseGate gate = preparedGate (0.05f);
    gainAfterSineKey (gate, 0.0, 0.5);
    ASSERT_EQ (gate.getGain(), 0.0f);

    int firstMove = -1;

    for (int n = 0; n < 480 && firstMove < 0; ++n)
    {
        gate.process (1.0f, 1.0f);

        if (gate.getGain() > 0.0f)
            firstMove = n;
    }

    ASSERT_GE (firstMove, 0);
    EXPECT_LT (static_cast<float> (firstMove), gate.getHoldSamples());
}

TEST (KeyedNoiseGate, SineKeyGivesASquaredCrestFactorOfTwo)
{
    KeyedNoiseGate gate = preparedGate (1e-3f);
    gainAfterSineKey (gate, 0.5, 2.0);

    EXPECT_NEAR (gate.getSquaredCrestFactor(), 2.0f, 0.05f);

    // Closing follows 2 * 40 ms / r, about 40 ms; opening the 3 ms floor.
    const double closingMs = -1.0 / (std::log (static_cast<double> (gate.getClosingCoefficient())) * rate * 0.001);
    const double openingMs = -1.0 / (std::log (static_cast<double> (gate.getOpeningCoefficient())) * rate * 0.001);
    EXPECT_NEAR (closingMs, 40.0, 1.0);
    EXPECT_NEAR (openingMs, 3.0, 0.01);
}

TEST (KeyedNoiseGate, SilentKeyKeepsEverythingFinite)
{
    KeyedNoiseGate gate = preparedGate (3.1622778e-5f);

    for (int n = 0; n < 96000; ++n)
    {
        const float y = gate.process (0.0f, 1.0f);
        ASSERT_TRUE (std::isfinite (y)) << n;
        ASSERT_TRUE (std::isfinite (gate.getSquaredCrestFactor())) << n;
    }

    EXPECT_EQ (gate.getGain(), 0.0f);
}
