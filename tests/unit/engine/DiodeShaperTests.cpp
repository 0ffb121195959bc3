#include "engine/CircuitTypes.h"
#include "engine/DiodeModel.h"
#include "engine/DiodeShaper.h"
#include "engine/DiodeTableBank.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace
{
    /** A curve built the way a shaper prepared for the rate builds it, with the given diode. */
    DiodeCurve curveAt (double rate, const DiodeModel& diode)
    {
        DiodeShaper shaper;
        shaper.prepare (rate);
        DiodeCurve curve = shaper.getPositiveCurve();
        curve.diode = diode;
        curve.state = 0.0;
        curve.build();
        return curve;
    }

    bool bitIdentical (const std::vector<float>& a, const std::vector<float>& b)
    {
        return a.size() == b.size() && std::memcmp (a.data(), b.data(), a.size() * sizeof (float)) == 0;
    }
}

TEST (DiodeModel, SeriesPairOfRecordNineLandsJustBelowTwiceTheSingleDiode)
{
    const DiodeModel single = diodeRecord (9);
    const DiodeModel pair = seriesDiode (single, single);

    EXPECT_NEAR (pair.saturationCurrent, 1.1e-21, 0.1e-21);
    EXPECT_DOUBLE_EQ (pair.emissionCoefficient, single.emissionCoefficient);
    EXPECT_DOUBLE_EQ (pair.thermalVoltage, single.thermalVoltage);
    EXPECT_DOUBLE_EQ (pair.seriesResistance, 2.0 * single.seriesResistance);

    // The search stops at its first step under target + 50 mV, which overshoots to about 0.13 V below.
    const double shortfall = 2.0 * diodeVoltageAtCurrent (single, 0.001) - diodeVoltageAtCurrent (pair, 0.001);
    EXPECT_NEAR (shortfall, 0.13, 0.02);
}

TEST (DiodeModel, SeriesPairOfDifferentDiodesAveragesTheirShape)
{
    const DiodeModel a = diodeRecord (9), b = diodeRecord (7);
    const DiodeModel pair = seriesDiode (a, b);

    EXPECT_DOUBLE_EQ (pair.emissionCoefficient, (a.emissionCoefficient + b.emissionCoefficient) / 2.0);
    EXPECT_DOUBLE_EQ (pair.seriesResistance, a.seriesResistance + b.seriesResistance);

    const double target = diodeVoltageAtCurrent (a, 0.001) + diodeVoltageAtCurrent (b, 0.001);
    EXPECT_LT (diodeVoltageAtCurrent (pair, 0.001) - target, 0.05);
    EXPECT_GT (diodeVoltageAtCurrent (pair, 0.001) - target, -0.3);
}

TEST (DiodeCurve, SolvedCurvesMatchTheLibraryFigures)
{
    struct Case { int record; double first, last, tolerance; };

    for (const Case& c : { Case { 9, -1.71, 1.71, 0.01 },
                           Case { 1, -0.54, 0.54, 0.01 },
                           Case { 6, -0.63, 0.63, 0.01 } })
    {
        const DiodeCurve curve = curveAt (44100.0, diodeRecord (c.record));

        SCOPED_TRACE (c.record);
        ASSERT_EQ (curve.values.size(), 1100u);
        EXPECT_NEAR (curve.values.front(), c.first, c.tolerance);
        EXPECT_NEAR (curve.values.back(), c.last, c.tolerance);
        EXPECT_NEAR (curve.k, 0.819, 0.001);
    }

    EXPECT_NEAR (curveAt (44100.0, diodeRecord (9)).values[550], 3.5e-3, 0.05e-3);
}

TEST (DiodeCurve, SeriesPairClipsHigherThanOneDiode)
{
    const DiodeCurve single = curveAt (48000.0, diodeRecord (9));
    const DiodeCurve pair = curveAt (48000.0, seriesDiode (diodeRecord (9), diodeRecord (9)));

    // At a 5 V input the clipped voltage grows only with the log of the current, so the pair sits at about
    // 1.5 times one diode rather than twice.
    const double ratio = static_cast<double> (pair.values.back() / single.values.back());
    EXPECT_GT (ratio, 1.3);
    EXPECT_LT (ratio, 2.0);
}

TEST (DiodeShaper, MergedTableHasOneEntryPerHundredthOfTheRangePlusOne)
{
    DiodeShaper shaper;
    shaper.prepare (44100.0);
    shaper.setDiodes (diodeRecord (9), seriesDiode (diodeRecord (9), diodeRecord (9)));

    ASSERT_EQ (shaper.getOwnTable().size(), 1100u);

    // Asymmetric clipping: negative half through the series pair, positive through one diode.
    EXPECT_NEAR (shaper.getOwnTable().back(), shaper.getPositiveCurve().values.back(), 1e-6);
    EXPECT_NEAR (shaper.getOwnTable().front(), shaper.getNegativeCurve().values.front(), 1e-6);
    EXPECT_LT (shaper.getOwnTable().front(), -1.5f * shaper.getOwnTable().back());
}

TEST (DiodeShaper, InputsBeyondTheRangeReadTheEndEntries)
{
    DiodeShaper shaper;
    shaper.prepare (44100.0);
    shaper.setDiodes (diodeRecord (9), diodeRecord (9));

    for (const float x : { 5.0f, 5.5f, 100.0f })
        EXPECT_EQ (shaper.lookup (x), shaper.getOwnTable().back()) << x;

    for (const float x : { -5.0f, -5.5f, -100.0f })
        EXPECT_EQ (shaper.lookup (x), shaper.getOwnTable().front()) << x;
}

TEST (DiodeShaper, SameDiodeBothWaysGivesANearlyOddTable)
{
    for (const int record : { 6, 9 })
    {
        DiodeShaper shaper;
        shaper.prepare (44100.0);
        shaper.setDiodes (diodeRecord (record), diodeRecord (record));

        // The sweep starts from a discharged capacitor and the clipped low-pass rings at half the rate,
        // so the halves differ by a few millivolts: well under 1 % of the clipping level.
        const auto& t = shaper.getOwnTable();

        for (std::size_t i = 0; i < t.size(); ++i)
            ASSERT_NEAR (t[i], -t[t.size() - 1 - i], 0.01f) << "record " << record << " entry " << i;
    }
}

TEST (DiodeShaper, ProcessRemovesTheDcOfAsymmetricClipping)
{
    DiodeShaper shaper;
    shaper.prepare (44100.0);
    shaper.setDiodes (diodeRecord (9), seriesDiode (diodeRecord (9), diodeRecord (9)));

    // A large sine clips harder on the positive side, so the raw lookup carries a negative DC offset.
    double rawSum = 0.0, processedSum = 0.0;
    const int length = 44100 * 4;

    for (int n = 0; n < length; ++n)
    {
        const float x = 4.0f * std::sin (0.05f * static_cast<float> (n));
        const float raw = shaper.lookup (x);
        const float processed = shaper.process (x);

        if (n >= length - 44100)
        {
            rawSum += raw;
            processedSum += processed;
        }
    }

    EXPECT_LT (rawSum / 44100.0, -0.05);
    EXPECT_NEAR (processedSum / 44100.0, 0.0, 1e-3);
}

TEST (DiodeShaper, EmptyTableGivesSilence)
{
    DiodeShaper shaper;
    shaper.prepareHighPass (44100.0);

    for (const float x : { -7.0f, -5.0f, -0.3f, 0.0f, 0.3f, 5.0f, 7.0f })
        EXPECT_EQ (shaper.process (x), 0.0f) << x;
}

TEST (DiodeTableBank, TablesAreBitIdenticalToTablesBuiltAtSwitchTime)
{
    for (const double rate : { 44100.0, 88200.0 })
    {
        DiodeTableBank bank;
        bank.build (rate);
        EXPECT_TRUE (bank.isBuiltFor (rate));
        EXPECT_FALSE (bank.isBuiltFor (rate * 2.0));

        // Every type: types that share diodes take their tables from an earlier type, and that must not show.
        for (int type = 0; type < numCircuitTypes; ++type)
        {
            const CircuitDiodes& diodes = circuitVariant (type).diodes;

            // The reference: a shaper prepared for the rate (record 1 twice) and then given the type's diodes.
            DiodeShaper shaperB, shaperA;
            shaperB.prepare (rate);
            shaperA.prepare (rate);
            shaperB.setDiodes (makeDiode (diodes.shaperBPositive), makeDiode (diodes.shaperBNegative));
            shaperA.setDiodes (makeDiode (diodes.shaperAPositive), makeDiode (diodes.shaperANegative));

            EXPECT_TRUE (bitIdentical (bank.shaperBTable (type), shaperB.getOwnTable())) << "type " << type << " at " << rate;
            EXPECT_TRUE (bitIdentical (bank.shaperATable (type), shaperA.getOwnTable())) << "type " << type << " at " << rate;
        }
    }
}

TEST (DiodeTableBank, TablesDependOnTheDesignRate)
{
    DiodeTableBank host, doubled;
    host.build (48000.0);
    doubled.build (96000.0);

    // At both rates the curves' low-pass sits at 19 kHz, so its coefficient and the transient differ.
    EXPECT_FALSE (bitIdentical (host.shaperATable (0), doubled.shaperATable (0)));
    EXPECT_EQ (host.shaperATable (0).size(), doubled.shaperATable (0).size());
}
