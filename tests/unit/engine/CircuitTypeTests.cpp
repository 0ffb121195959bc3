/*
 * Builds PedalCircuit at 44.1 kHz for a given circuit type and checks what each type sets. That
 * covers its name, make-up target, shaper choice and two stage gains, the Default type's one-pole
 * cutoffs, and the blend and drive factor that the Dist control sets. A circuit is prepared with a
 * type before setControls is called, and switching type afterwards through setCircuitType is
 * checked separately. circuitVariant is also checked for type indices outside 0 to 8.
 */
#include "engine/CircuitTypes.h"
#include "engine/DiodeTableBank.h"
#include "engine/PedalCircuit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{
    /** A circuit loaded with a type. Coefficients do not need diode tables, so an empty bank will do. */
    PedalCircuit circuitOfType (int type, float dist = 0.5f)
    {
        // One empty bank is built once and shared by every call.
        static const DiodeTableBank noTables;
        PedalCircuit circuit;
        circuit.prepare (44100.0, type, noTables);
        // Dist is the only control that varies; the other three stay at their midpoint.
        circuit.setControls (dist, 0.5f, 0.5f, 0.5f);
        return circuit;
    }
}

TEST (CircuitTypes, EachTypeHasItsNameMakeUpGainShaperUseAndStageGains)
{
    // Figures as the design quotes them; tolerances follow the digits quoted.
    struct Case { int type; const char* name; double makeUp, makeUpTolerance; bool shaperA; double gain1Db, gain1Tolerance, gain2Db, gain2Tolerance; };

    // Each tolerance is half a unit of the last quoted digit: 8.91 gets 0.005, while Tarvy's 14.1
    // gets 0.05 (it is 10^1.15, about 14.125).
    for (const Case& c : { Case { 0, "Default",   1.0,  0.005, true,  25.7, 0.05, 23.6, 0.05 },
                           Case { 1, "MIJ Japan", 8.91, 0.005, true,  25.7, 0.05, 23.6, 0.05 },
                           Case { 2, "808 Mod",   2.24, 0.005, false, 25.7, 0.05, 23.6, 0.05 },
                           Case { 3, "SWEDE",     8.91, 0.005, true,  25.7, 0.05, 23.6, 0.05 },
                           Case { 4, "Tarvy",     14.1, 0.05,  true,  13.0, 0.5,  18.5, 0.05 },
                           Case { 5, "Zed",       2.51, 0.005, true,  25.7, 0.05, 23.6, 0.05 },
                           Case { 6, "SMM-1",     2.51, 0.005, true,  25.7, 0.05, 32.4, 0.05 },
                           Case { 7, "FX56",      2.0,  0.005, true,  26.0, 0.5,  24.0, 0.5 },
                           Case { 8, "Filth",     3.98, 0.005, true,  25.7, 0.05, 23.6, 0.05 } })
    {
        const PedalCircuit circuit = circuitOfType (c.type);

        // The loop repeats identical assertions, so the trace adds the circuit name to any
        // failure.
        SCOPED_TRACE (c.name);
        EXPECT_EQ (circuit.getCircuitType(), c.type);
        EXPECT_EQ (std::string (circuit.getName()), c.name);
        EXPECT_NEAR (circuit.getMakeUpTarget(), c.makeUp, c.makeUpTolerance);
        EXPECT_EQ (circuit.usesShaperA(), c.shaperA);
        EXPECT_NEAR (circuit.getGain1Db(), c.gain1Db, c.gain1Tolerance);
        EXPECT_NEAR (circuit.getGain2Db(), c.gain2Db, c.gain2Tolerance);
    }
}

TEST (CircuitTypes, DefaultCircuitCutoffsComeFromItsComponents)
{
    using OnePole = PedalCircuit::OnePole;
    struct Case { OnePole filter; double hertz, tolerance; };

    const PedalCircuit circuit = circuitOfType (0);

    // A tolerance of 0 makes EXPECT_NEAR demand exact equality, so the envelope high-pass and
    // anti-alias cutoffs must be exactly 15 Hz and 19000 Hz.
    for (const Case& c : { Case { OnePole::inputCoupling, 3.39, 0.005 },
                           Case { OnePole::stage1Coupling, 32.4, 0.05 },
                           Case { OnePole::stage2Coupling, 29.5, 0.05 },
                           Case { OnePole::driveCoupling, 16.1, 0.05 },
                           Case { OnePole::driveFeedback, 7380.0, 5.0 },
                           Case { OnePole::saturator, 72.5, 0.05 },
                           Case { OnePole::post, 16100.0, 50.0 },
                           Case { OnePole::envelopeHighPass, 15.0, 0.0 },
                           Case { OnePole::antiAlias, 19000.0, 0.0 } })
        EXPECT_NEAR (circuit.getOnePole (c.filter).getCutoff(), c.hertz, c.tolerance) << static_cast<int> (c.filter);
}

TEST (CircuitTypes, DistSetsTheBlendTaperAndTheDriveFactor)
{
    // Dist 50 % gives 2.1948, quoted as 2.20.
    struct Case { int type; float dist; double blend, blendTolerance, drive, driveTolerance; };

    // Blend runs from 0 at Dist 0 to 1 at full Dist but is only 0.465 at half, so the taper is not
    // linear. Type 7's drive factor is the exact expression 1 + 215600 / 146700, about 2.4697,
    // held to 1e-6.
    for (const Case& c : { Case { 0, 0.0f, 0.0, 0.0, 1.73, 0.005 },
                           Case { 0, 0.5f, 0.465, 0.0005, 2.20, 0.006 },
                           Case { 0, 1.0f, 1.0, 1e-6, 5.62, 0.005 },
                           Case { 7, 0.0f, 0.0, 0.0, 1.0 + 215600.0 / (100000.0 + 46700.0), 1e-6 } })
    {
        const PedalCircuit circuit = circuitOfType (c.type, c.dist);
        EXPECT_NEAR (circuit.getBlend(), c.blend, c.blendTolerance) << "type " << c.type << " dist " << c.dist;
        EXPECT_NEAR (circuit.getDriveFactor(), c.drive, c.driveTolerance) << "type " << c.type << " dist " << c.dist;
    }
}

TEST (CircuitTypes, SwitchingToTarvyLowersTheFirstStageAndRaisesTheMakeUp)
{
    const DiodeTableBank noTables;
    PedalCircuit circuit;
    circuit.prepare (44100.0, 0, noTables);
    circuit.setControls (0.5f, 0.5f, 0.5f, 0.5f);
    ASSERT_NEAR (circuit.getGain1Db(), 25.7, 0.05);
    // Asserted first so the later checks measure a change from a known Default state.
    ASSERT_NEAR (circuit.getMakeUpTarget(), 1.0f, 1e-6f);

    // The type is switched on the already prepared circuit, with no new prepare call. Tarvy's
    // first stage drops from 25.7 dB to about 13 dB, and its make-up target rises to 10^1.15.
    circuit.setCircuitType (4, noTables);
    EXPECT_NEAR (circuit.getGain1Db(), 13.0, 0.5);
    EXPECT_NEAR (circuit.getMakeUpTarget(), std::pow (10.0, 1.15), 1e-4);
    EXPECT_STREQ (circuit.getName(), "Tarvy");
}

TEST (CircuitTypes, OutOfRangeTypesAreBroughtIntoRange)
{
    // -3 yields the first type and 12 the last (Filth, type 8); wrapping would have given other
    // types, so both ends are clamped.
    EXPECT_STREQ (circuitVariant (-3).name, "Default");
    EXPECT_STREQ (circuitVariant (12).name, "Filth");
}
