/*
 * Tests the tone stack's design and filtering. designFor looks up a circuit variant's components
 * and tone rules and turns two control values into a ToneStackDesign of bell frequencies, Qs and
 * gains, which the tests check against quoted figures. Other tests drive a prepared ToneStack with
 * sines and read its settled peak gain. The second argument of process switches the fixed voicing
 * bell in or out.
 */
#include "engine/CircuitTypes.h"
#include "engine/ToneStack.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    constexpr double pi = 3.14159265358979323846;

    ToneStackDesign designFor (int type, float toneLow, float toneHigh)
    {
        const CircuitType& variant = circuitVariant (type);
        return designToneStack (variant.components, variant.toneRules, toneLow, toneHigh);
    }

    /** Settled peak gain in dB of the tone stack (no voicing) for a sine. */
    double toneStackGainDb (ToneStack& stack, double frequency, double rate)
    {
        double peak = 0.0;
        // Runs for two seconds and takes the peak only in the second one, after the filters have
        // settled.
        const int settle = static_cast<int> (rate);

        for (int n = 0; n < settle * 2; ++n)
        {
            const double y = stack.process (static_cast<float> (std::sin (2.0 * pi * frequency * n / rate)), false);

            if (n >= settle)
                peak = std::max (peak, std::abs (y));
        }

        // The input sine has unit amplitude, so the peak is the gain itself; its log gives dB.
        return 20.0 * std::log10 (peak);
    }
}

TEST (ToneStack, TaperMapsControlsToPotPositionsSteepAtTheEnds)
{
    struct Case { float control, position; };

    // The taper is shallow in the middle and steep at the ends: control 0.25 maps to position 0.4
    // and 0.75 to 0.6, while 0, 0.5 and 1 map to themselves.
    for (const Case& c : { Case { 0.0f, 0.0f }, Case { 0.25f, 0.4f }, Case { 0.5f, 0.5f },
                           Case { 0.75f, 0.6f }, Case { 1.0f, 1.0f } })
        EXPECT_NEAR (toneControlPosition (c.control), c.position, 1e-6f) << c.control;
}

TEST (ToneStack, DefaultCircuitBellFrequenciesAndQsFollowThePots)
{
    // Quoted to three figures; fLow at the top end is 83.445 Hz, quoted as 83.5.
    struct Case { float control; double fLow, fLowTolerance, fA, qA, fB, qB; };

    for (const Case& c : { Case { 0.0f, 87.5, 0.05, 959.0, 1.68, 1280.0, 1.89 },
                           Case { 0.5f, 85.4, 0.05, 931.0, 1.73, 1250.0, 1.94 },
                           Case { 1.0f, 83.5, 0.06, 905.0, 1.78, 1220.0, 1.98 } })
    {
        // Both controls get the same value, so one case checks the low bell and the two upper
        // bells together.
        const ToneStackDesign d = designFor (0, c.control, c.control);

        SCOPED_TRACE (c.control);
        EXPECT_NEAR (d.lowFrequency, c.fLow, c.fLowTolerance);
        // For type 0 the low bell's Q stays at 1.36 at every pot position.
        EXPECT_DOUBLE_EQ (d.lowQ, 1.36);
        EXPECT_NEAR (d.highAFrequency, c.fA, 0.5);
        EXPECT_NEAR (d.highAQ, c.qA, 0.005);
        EXPECT_NEAR (d.highBFrequency, c.fB, 5.0);
        EXPECT_NEAR (d.highBQ, c.qB, 0.005);
    }
}

TEST (ToneStack, GainsFollowTheTaperUpToTheCircuitsMaximum)
{
    struct Case { int type; float control; double lowDb, highDb; };

    // Type 0 spans -15 dB to +9.8 dB, with ±3 dB at the quarter points. Types 1 and 8 cap the high
    // bells at +7.5 dB. Type 3 stays at 0 dB at both ends.
    for (const Case& c : { Case { 0, 0.0f, -15.0, -15.0 },
                           Case { 0, 0.25f, -3.0, -3.0 },
                           Case { 0, 0.5f, 0.0, 0.0 },
                           Case { 0, 0.75f, 3.0, 3.0 },
                           Case { 0, 1.0f, 9.8, 9.8 },
                           Case { 1, 1.0f, 9.8, 7.5 },
                           Case { 8, 1.0f, 9.8, 7.5 },
                           Case { 8, 0.0f, -15.0, -15.0 },
                           Case { 3, 0.0f, 0.0, 0.0 },
                           Case { 3, 1.0f, 0.0, 0.0 } })
    {
        const ToneStackDesign d = designFor (c.type, c.control, c.control);
        EXPECT_NEAR (d.lowGainDb, c.lowDb, 1e-4) << "type " << c.type << " control " << c.control;
        EXPECT_NEAR (d.highGainDb, c.highDb, 1e-4) << "type " << c.type << " control " << c.control;
    }
}

TEST (ToneStack, MijJapanUpperBellsStayAtTheirFixedFrequencies)
{
    for (const float toneHigh : { 0.0f, 0.5f, 1.0f })
    {
        // Tone Hi is swept while Tone Low stays centred, so any change here would come from Tone
        // Hi.
        const ToneStackDesign d = designFor (1, 0.5f, toneHigh);
        EXPECT_DOUBLE_EQ (d.highAFrequency, 930.0);
        EXPECT_DOUBLE_EQ (d.highAQ, 1.7);
        EXPECT_DOUBLE_EQ (d.highBFrequency, 1320.0);
        EXPECT_DOUBLE_EQ (d.highBQ, 1.4);
    }

    // Filth carries the same fixed figures but its upper bells follow Tone Hi.
    EXPECT_NE (designFor (8, 0.5f, 0.0f).highAFrequency, designFor (8, 0.5f, 1.0f).highAFrequency);
}

TEST (ToneStack, TarvyLowBellQFollowsTheTonePot)
{
    // 0.5 * sqrt (D * 22 nF / (326 ohm * 1.5 uF)) with D = 99.4 k + the pot's share of 10 k.
    EXPECT_NEAR (designFor (4, 0.0f, 0.5f).lowQ, 1.057, 0.001);
    // Moving the pot from 0 to 1 raises the low bell's Q from about 1.057 to about 1.109.
    EXPECT_NEAR (designFor (4, 1.0f, 0.5f).lowQ, 1.109, 0.001);
    // Type 5 does not follow the pot and keeps the fixed 1.36.
    EXPECT_DOUBLE_EQ (designFor (5, 1.0f, 0.5f).lowQ, 1.36);
}

TEST (ToneStack, CentredControlsPassTheSignalUnchanged)
{
    for (const int type : { 0, 4, 7 })
    {
        const CircuitType& variant = circuitVariant (type);
        ToneStack stack;
        stack.prepare (48000.0);
        stack.setControls (variant.components, variant.toneRules, 0.5f, 0.5f);

        for (int n = 0; n < 2000; ++n)
        {
            const float x = static_cast<float> (std::sin (0.05 * n) * 0.8);
            // Centred controls must pass the input exactly, not just within a tolerance.
            ASSERT_EQ (stack.process (x, false), static_cast<double> (x)) << "type " << type << " n " << n;
        }
    }
}

TEST (ToneStack, FullToneLowLiftsTheLowBellByItsMaximum)
{
    const CircuitType& variant = circuitVariant (0);
    ToneStack stack;
    stack.prepare (44100.0);
    stack.setControls (variant.components, variant.toneRules, 1.0f, 0.5f);

    const double centre = designFor (0, 1.0f, 0.5f).lowFrequency;
    // At the low bell's own centre frequency, full Tone Low must give the designed +9.8 dB within
    // 0.1 dB.
    EXPECT_NEAR (toneStackGainDb (stack, centre, 44100.0), 9.8, 0.1);
    // At 5 kHz, well away from the low bell, the gain must stay at 0 dB.
    EXPECT_NEAR (toneStackGainDb (stack, 5000.0, 44100.0), 0.0, 0.1);
}

TEST (ToneStack, VoicingBellCutsEightDecibelsAt290Hz)
{
    ToneStack stack;
    // No setControls call is made, so the measured cut comes from the voicing bell alone, switched
    // on by the flag below.
    stack.prepare (44100.0);

    double peak = 0.0;

    for (int n = 0; n < 88200; ++n)
    {
        const double y = stack.process (static_cast<float> (std::sin (2.0 * pi * 290.0 * n / 44100.0)), true);

        if (n >= 44100)
            peak = std::max (peak, std::abs (y));
    }

    EXPECT_NEAR (20.0 * std::log10 (peak), -8.0, 0.1);
}
