/*
 * Builds at compile time a fixed table of circuit types, each a named set of component values,
 * diode choices and voicing flags. Every entry starts from the default components and standard
 * diodes, and each numbered block overrides only the fields in which that type differs.
 * circuitVariant looks a type up after clamping the index. makeUpGain turns a type's exponent into
 * a linear gain, and makeDiode builds a single or series diode model from a choice.
 */
#include "CircuitTypes.h"

#include <array>
#include <cmath>

namespace
{
    // These are the baseline values every type starts from. Fields not overridden below keep these
    // figures, and the fixed upper-bell figures start at 0.
    constexpr CircuitComponents defaultComponents()
    {
        CircuitComponents c {};

        c.rInput = 1000000.0;        c.cInput = 4.7e-8;
        c.cStage1 = 4.7e-8;
        c.rStage1a = 446500.0;       c.rStage1b = 9700.0;        c.rStage1c = 22.0;
        c.rStage1d = 21900.0;        c.rStage1e = 82500.0;
        c.cStage2 = 4.7e-8;
        c.rStage2a = 461700.0;       c.rStage2b = 8600.0;        c.rStage2c = 120.0;
        c.rStage2d = 22000.0;        c.rStage2e = 92800.0;
        c.rDriveFeedback = 215600.0; c.cDriveFeedback = 1e-10;
        c.rDriveGround = 46700.0;    c.cDriveGround = 4.7e-8;
        c.rDistPot = 250000.0;
        c.rCoupling = 9900.0;        c.cCoupling = 1e-6;
        c.rPost = 9900.0;            c.cPost = 1e-9;

        c.rLowPot = 10000.0;         c.rLowSeries = 99400.0;     c.rLowGyrator = 326.0;
        c.cLowA = 6.8e-8;            c.cLowB = 1.5e-6;
        c.rHighPot = 10000.0;
        c.rHighA1 = 330.0;           c.rHighA2 = 81900.0;        c.cHighA1 = 1.5e-7;      c.cHighA2 = 6.8e-9;
        c.rHighB1 = 328.0;           c.rHighB2 = 99600.0;        c.cHighB1 = 1e-7;        c.cHighB2 = 4.7e-9;
        c.lowBandQ = 1.36;
        c.lowMaxGainDb = 9.8;        c.highMaxGainDb = 9.8;
        c.fixedHighAFrequency = 0.0; c.fixedHighAQ = 0.0;        c.fixedHighBFrequency = 0.0; c.fixedHighBQ = 0.0;

        return c;
    }

    // Shared by the two types that carry fixed upper-bell frequencies and Q values, so their
    // figures stay identical.
    constexpr void setFixedUpperBells (CircuitComponents& c)
    {
        c.fixedHighAFrequency = 930.0;
        c.fixedHighAQ = 1.7;
        c.fixedHighBFrequency = 1320.0;
        c.fixedHighBQ = 1.4;
    }

    // A second record of 0 marks a single diode, which makeDiode checks for.
    constexpr DiodeChoice single (int record) { return { record, 0 }; }
    // Two records joined in series; series(9, 9) is record 9 twice.
    constexpr DiodeChoice series (int first, int second) { return { first, second }; }

    constexpr std::array<CircuitType, numCircuitTypes> makeCircuitTypes()
    {
        const CircuitComponents base = defaultComponents();
        // Three single diodes of record 9, and a fourth slot of two record-9 diodes in series. The
        // types below that change diodes replace all four slots together.
        const CircuitDiodes standardDiodes { single (9), single (9), single (9), series (9, 9) };

        std::array<CircuitType, numCircuitTypes> types {};

        // Every slot is first reset to the same baseline, so a type whose block sets only a name
        // still has full component values and diodes. Any slot without a block below stays unnamed
        // with baseline values.
        for (auto& t : types)
        {
            t = { "", 2, 0.0f, false, false, CircuitImpulseResponse::none, {}, standardDiodes, base };
        }

        {
            auto& t = types[0];
            // This type keeps every baseline value; only its name is set.
            t.name = "Default";
        }
        {
            auto& t = types[1];
            t.name = "MIJ Japan";
            // Makeup gain is 10^0.95, about 8.91.
            t.makeUpExponent = 0.95f;
            t.impulseResponse = CircuitImpulseResponse::responseA;
            t.toneRules.voicingBell = true;
            // Turns on the fixed upper bells and also lowers the high-band maximum gain from 9.8
            // to 7.5.
            t.toneRules.fixedUpperBells = true;
            t.components.highMaxGainDb = 7.5;
            setFixedUpperBells (t.components);
        }
        {
            auto& t = types[2];
            t.name = "808 Mod";
            t.shaperAMode = 0;
            // 10^0.35 is about 2.24.
            t.makeUpExponent = 0.35f;
            // The first two slots use record 6 instead of 9; the last two keep the standard
            // choices.
            t.diodes = { single (6), single (6), single (9), series (9, 9) };
            t.components.cStage2 = 1e-9;
            t.components.rDriveFeedback = 470000.0;
            t.components.cDriveFeedback = 5.1e-11;
            t.components.rDriveGround = 4700.0;
        }
        {
            auto& t = types[3];
            t.name = "SWEDE";
            t.makeUpExponent = 0.95f;
            // Pins the tone controls and uses flat tone rules with impulse response B. Its
            // components and diodes stay at the baseline.
            t.pinsToneControls = true;
            t.impulseResponse = CircuitImpulseResponse::responseB;
            t.toneRules.flat = true;
        }
        {
            auto& t = types[4];
            t.name = "Tarvy";
            t.shaperAMode = 1;
            // 10^1.15 is about 14.1, the largest makeup gain among the exponents set here.
            t.makeUpExponent = 1.15f;
            t.toneRules.lowQFromPot = true;
            // All four slots are single diodes here, unlike the baseline's series fourth slot.
            t.diodes = { single (4), single (4), single (8), single (4) };
            t.components.cStage1 = 1e-6;
            t.components.rStage1a = 100000.0;
            t.components.rStage2a = 220000.0;
            t.components.cCoupling = 3.3e-7;
            t.components.cLowA = 2.2e-8;
            t.components.cHighA2 = 5e-10;
            t.components.cHighB2 = 2.2e-9;
        }
        {
            auto& t = types[5];
            t.name = "Zed";
            t.shaperAMode = 1;
            t.makeUpExponent = 0.4f;
            // The fourth slot joins records 9 and 7 in series.
            t.diodes = { single (2), single (2), single (8), series (9, 7) };
            t.components.cStage1 = 1e-6;
            t.components.cCoupling = 3.3e-7;
            t.components.rLowSeries = 49400.0;
            t.components.rLowGyrator = 658.0;
            t.components.cLowA = 2.2e-8;
            t.components.rHighB1 = 1500.0;
            t.components.rHighB2 = 47000.0;
        }
        {
            auto& t = types[6];
            t.name = "SMM-1";
            // 10^0.4 is about 2.51.
            t.makeUpExponent = 0.4f;
            t.diodes = { single (5), single (5), single (9), series (9, 9) };
            t.components.rInput = 220000.0;
            t.components.rStage2a = 3300000.0;
            t.components.rDriveFeedback = 100000.0;
            t.components.rDriveGround = 2200.0;
            t.components.rDistPot = 100000.0;
            t.components.rLowSeries = 68000.0;
            t.components.cLowA = 5.6e-8;
            t.components.cLowB = 2.2e-6;
            t.components.rHighA2 = 100000.0;
            t.components.cHighA1 = 1e-7;
            t.components.cHighA2 = 8.2e-9;
            t.components.lowBandQ = 1.14;
        }
        {
            auto& t = types[7];
            t.name = "FX56";
            // 10^0.3 is about 2.0, the smallest makeup gain set here.
            t.makeUpExponent = 0.3f;
            // Record 3 fills every slot, including both halves of the series pair.
            t.diodes = { single (3), single (3), single (3), series (3, 3) };
            t.components.rStage1c = 10.0;
            t.components.rStage2c = 100.0;
            t.components.cDriveFeedback = 1.2e-10;
            t.components.rDistPot = 100000.0;
            // The tone section is rescaled: pots and resistances are roughly ten times the
            // baseline, and capacitances are roughly seven to fifteen times smaller.
            t.components.rLowPot = 100000.0;
            t.components.rLowSeries = 1000000.0;
            t.components.rLowGyrator = 3300.0;
            t.components.cLowA = 6.8e-9;
            t.components.cLowB = 1.5e-7;
            t.components.rHighPot = 100000.0;
            t.components.rHighA1 = 3300.0;
            t.components.rHighA2 = 1000000.0;
            t.components.cHighA1 = 1e-8;
            t.components.cHighA2 = 4.7e-10;
            t.components.rHighB1 = 3300.0;
            t.components.rHighB2 = 1000000.0;
            t.components.cHighB1 = 1.5e-8;
            t.components.cHighB2 = 6.8e-10;
            t.components.lowBandQ = 1.85;
        }
        {
            auto& t = types[8];
            t.name = "Filth";
            // 10^0.6 is about 3.98.
            t.makeUpExponent = 0.6f;
            // The only block that sets envelopePreShaper.
            t.envelopePreShaper = true;
            t.toneRules.voicingBell = true;
            t.diodes = { single (5), single (5), single (8), series (9, 9) };
            t.components.highMaxGainDb = 7.5;
            // Carries the fixed upper-bell figures of type 1 although its bells follow Tone Hi.
            setFixedUpperBells (t.components);
        }

        return types;
    }

    // Evaluated at compile time. The blocks fill indices 0 to 8, so numCircuitTypes must be at
    // least nine.
    constexpr std::array<CircuitType, numCircuitTypes> circuitTypes = makeCircuitTypes();
}

const CircuitType& circuitVariant (int type) noexcept
{
    // The index goes through clampCircuitType before the table is indexed.
    return circuitTypes[static_cast<std::size_t> (clampCircuitType (type))];
}

float makeUpGain (const CircuitType& circuitType) noexcept
{
    // Gives 10 to the power of the exponent, so 0.95 gives about 8.91 and an exponent of 0 would
    // give 1.
    return exp10f (circuitType.makeUpExponent);
}

DiodeModel makeDiode (DiodeChoice choice) noexcept
{
    // A zero second record means a single diode, as built by single(). Otherwise both records are
    // looked up and joined with seriesDiode.
    if (choice.second == 0)
        return diodeRecord (choice.first);

    return seriesDiode (diodeRecord (choice.first), diodeRecord (choice.second));
}
