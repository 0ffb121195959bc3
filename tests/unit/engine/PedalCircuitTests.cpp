/*
 * Tests a per-sample pedal circuit model against one diode table bank built at 48 kHz and shared
 * by all tests. The helpers prepare a circuit for a circuit type, feed it noise or sine vectors
 * one sample at a time, and measure RMS after a settling point. A copied bank with emptied tables
 * shows which shaper a type uses, because an empty table makes that shaper output 0. Most checks
 * compare two circuits' outputs bit for bit, so each pair must see the same input vector and the
 * same prior state.
 */
#include "engine/CircuitTypes.h"
#include "engine/DiodeTableBank.h"
#include "engine/PedalCircuit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include <juce_audio_basics/juce_audio_basics.h>

#include <optional>

#if defined (__SSE__) || defined (__x86_64__)
 // Set only on SSE or x86-64 targets, where juce::ScopedNoDenormals can switch on flush-to-zero;
 // on other targets the flushed pass of the finiteness test is skipped.
 #define FERROX_TEST_HAS_MXCSR 1
#endif

namespace
{
    // Every circuit here runs at 48 kHz, the rate the shared bank's tables are built for.
    constexpr double rate = 48000.0;
    constexpr double pi = 3.14159265358979323846;

    const DiodeTableBank& tablesAt48k()
    {
        // A function-local static builds the bank on first use and hands the same instance to
        // every later caller, so the tests do not rebuild the tables.
        static const DiodeTableBank bank = []
        {
            DiodeTableBank b;
            b.build (rate);
            return b;
        }();
        return bank;
    }

    // The two middle controls sit at 0.5 and both gains at 1. The circuit is returned by value, so
    // tests can copy it to get a twin with identical state.
    PedalCircuit preparedCircuit (int type, const DiodeTableBank& tables, float dist = 0.5f, float level = 0.5f)
    {
        PedalCircuit circuit;
        circuit.prepare (rate, type, tables);
        circuit.setControls (dist, 0.5f, 0.5f, level);
        circuit.setGains (1.0f, 1.0f);
        return circuit;
    }

    std::vector<float> noise (int length, float amplitude, unsigned seed = 7)
    {
        // The fixed seed gives the same sequence on every run, so thresholds and bitwise
        // comparisons are reproducible; values are uniform in [-amplitude, amplitude).
        std::mt19937 generator (seed);
        std::uniform_real_distribution<float> distribution (-amplitude, amplitude);
        std::vector<float> samples (static_cast<std::size_t> (length));

        for (auto& s : samples)
            s = distribution (generator);

        return samples;
    }

    std::vector<float> sine (int length, double frequency, double amplitude)
    {
        std::vector<float> samples (static_cast<std::size_t> (length));

        for (std::size_t n = 0; n < samples.size(); ++n)
            samples[n] = static_cast<float> (amplitude * std::sin (2.0 * pi * frequency * static_cast<double> (n) / rate));

        return samples;
    }

    std::vector<float> run (PedalCircuit& circuit, const std::vector<float>& input)
    {
        std::vector<float> output;
        output.reserve (input.size());

        // The circuit keeps its filter and envelope state between calls, so a second run continues
        // from where the first left off instead of starting cold.
        for (const float x : input)
            output.push_back (circuit.processSample (x));

        return output;
    }

    double rmsFrom (const std::vector<float>& signal, std::size_t start)
    {
        double sum = 0.0;

        for (std::size_t n = start; n < signal.size(); ++n)
            sum += static_cast<double> (signal[n]) * static_cast<double> (signal[n]);

        // Averages only from start to the end, which skips the settling transient; start must be
        // below the size or the division is by zero. For example, 9600 samples from 4800 averages
        // the last 4800.
        return std::sqrt (sum / static_cast<double> (signal.size() - start));
    }

    /** A copy of the 48 kHz bank with some of its tables emptied; an empty table makes a shaper output 0. */
    DiodeTableBank withEmptyTables (bool emptyShaperA, bool emptyShaperB)
    {
        // Copies the shared bank so that the static instance used by other tests keeps its tables.
        DiodeTableBank bank = tablesAt48k();

        // Each type keeps the table that is not emptied, so only the chosen shaper loses its
        // output.
        for (int type = 0; type < numCircuitTypes; ++type)
            bank.replaceTables (type,
                                emptyShaperA ? std::vector<float>() : bank.shaperATable (type),
                                emptyShaperB ? std::vector<float>() : bank.shaperBTable (type));

        return bank;
    }

}

TEST (PedalCircuit, ShaperAIsUsedByEveryTypeExcept808Mod)
{
    const DiodeTableBank withoutShaperA = withEmptyTables (true, false);
    const auto input = noise (9600, 0.5f);

    for (int type = 0; type < numCircuitTypes; ++type)
    {
        PedalCircuit real = preparedCircuit (type, tablesAt48k());
        PedalCircuit silencedA = preparedCircuit (type, withoutShaperA);

        const auto realOutput = run (real, input);
        const auto silencedOutput = run (silencedA, input);

        SCOPED_TRACE (type);

        // Bitwise equality with and without shaper A's table shows that type 2 never reads it.
        if (type == 2)
        {
            EXPECT_EQ (realOutput, silencedOutput) << "808 Mod must not run shaper A";
        }
        else
        {
            // With shaper A's output gone only the DC blockers' decay of the tables' offset is left.
            EXPECT_LT (rmsFrom (silencedOutput, 4800), 1e-3 * rmsFrom (realOutput, 4800));
        }
    }
}

TEST (PedalCircuit, BypassDistortionSkipsBothShapers)
{
    const DiodeTableBank noShapers = withEmptyTables (true, true);
    const auto input = noise (4800, 0.8f);

    for (const int type : { 0, 2, 4, 8 })
    {
        PedalCircuit real = preparedCircuit (type, tablesAt48k());
        PedalCircuit withoutTables = preparedCircuit (type, noShapers);
        real.setDistortionBypassed (true);
        withoutTables.setDistortionBypassed (true);

        const auto output = run (real, input);
        // Matching a bank with no tables at all shows that neither shaper is reached when
        // bypassed.
        EXPECT_EQ (output, run (withoutTables, input)) << "type " << type;
        // Checks that the output is not near silence, so the equality above is not met trivially
        // by two zero outputs.
        EXPECT_GT (rmsFrom (output, 2400), 1e-3) << "type " << type;
    }
}

TEST (PedalCircuit, BypassDistortionSetsBothStageGainsToOne)
{
    // A small 1 kHz tone keeps the saturator linear; with unity stage gains what is left is the drive
    // factor, Level's 0.179 and the one-poles' small losses at 1 kHz (about 1.5 %).
    const auto input = sine (24000, 1000.0, 1e-3);
    // Measures from 0.25 s into the 0.5 s tone, after the filters have settled.
    const std::size_t settled = 12000;

    PedalCircuit noDist = preparedCircuit (0, tablesAt48k(), 0.0f, 1.0f);
    PedalCircuit fullDist = preparedCircuit (0, tablesAt48k(), 1.0f, 1.0f);
    noDist.setDistortionBypassed (true);
    fullDist.setDistortionBypassed (true);

    const double inputRms = rmsFrom (input, settled);
    const double noDistGain = rmsFrom (run (noDist, input), settled) / inputRms;
    const double fullDistGain = rmsFrom (run (fullDist, input), settled) / inputRms;

    // The expected gain is the drive factor × 0.179 × 0.985, within 0.005 absolute.
    EXPECT_NEAR (noDistGain, noDist.getDriveFactor() * 0.179 * 0.985, 0.005);

    // Dist only moves the blend from one stage to two and the drive factor; the second stage adds no gain.
    EXPECT_NEAR (fullDistGain / noDistGain, fullDist.getDriveFactor() / noDist.getDriveFactor(), 0.02);
}

TEST (PedalCircuit, FadeInRampsTheOutputOverTenMilliseconds)
{
    const auto input = noise (2000, 0.3f);

    PedalCircuit fading = preparedCircuit (0, tablesAt48k());
    // Copied after prepare, so both circuits share every bit of state except the fade that is
    // cancelled on the copy.
    PedalCircuit notFading = fading;
    notFading.cancelFadeIn();

    ASSERT_TRUE (fading.isFadeInActive());
    ASSERT_EQ (fading.getFadeInLength(), 480);

    const auto ramped = run (fading, input);
    const auto plain = run (notFading, input);

    for (std::size_t n = 0; n < input.size(); ++n)
    {
        if (n >= 480)
        {
            // From sample 480 on, the fade has finished and the two outputs must be bitwise equal.
            ASSERT_EQ (ramped[n], plain[n]) << n;
        }
        else if (std::abs (plain[n]) > 1e-6f)
        {
            // The fade gain at sample n is (n + 1) / 480: sample 0 gets 1/480 and sample 479
            // exactly 1. Samples whose reference is tiny are skipped because the ratio would be
            // unstable.
            ASSERT_NEAR (ramped[n] / plain[n], static_cast<float> (n + 1) / 480.0f, 1e-5f) << n;
        }
    }

    EXPECT_FALSE (fading.isFadeInActive());
}

TEST (PedalCircuit, FadeInLengthIsTenMillisecondsRoundedToEven)
{
    struct Case { double rate; int length; };

    // The expected lengths are 10 ms of samples with a half sample rounded to the even neighbour.
    // For example, 22050 Hz gives 220.5, which is expected as 220, and 11025 Hz gives 110.25,
    // expected as 110.
    for (const Case& c : { Case { 44100.0, 441 }, Case { 48000.0, 480 }, Case { 88200.0, 882 },
                           Case { 22050.0, 220 }, Case { 11025.0, 110 }, Case { 96000.0, 960 } })
    {
        // An empty bank is enough here, since only the fade length is read.
        const DiodeTableBank noTables;
        PedalCircuit circuit;
        circuit.prepare (c.rate, 0, noTables);
        EXPECT_EQ (circuit.getFadeInLength(), c.length) << c.rate;

        circuit.cancelFadeIn();
        // Re-arming after a cancel must give the same length that prepare set.
        circuit.armFadeIn();
        EXPECT_EQ (circuit.getFadeInLength(), c.length) << c.rate;
    }
}

TEST (PedalCircuit, LevelZeroIsSilent)
{
    for (int type = 0; type < numCircuitTypes; ++type)
    {
        PedalCircuit circuit = preparedCircuit (type, tablesAt48k(), 0.7f, 0.0f);

        // Even full-scale noise with Dist at 0.7 must give exact zeros, not merely small values.
        for (const float y : run (circuit, noise (4800, 1.0f)))
            ASSERT_EQ (y, 0.0f) << "type " << type;
    }
}

TEST (PedalCircuit, FilthLimitsItsPreShaperBeforeTheDistBlend)
{
    // With Bypass Distortion the chain after the pre-shaper is nearly linear, so the output's size shows
    // whether the pre-shaper limited the signal: a hundred times the input must not give more output.
    const auto peakFor = [] (int type, double amplitude)
    {
        PedalCircuit circuit = preparedCircuit (type, tablesAt48k(), 1.0f, 1.0f);
        circuit.setDistortionBypassed (true);
        const auto output = run (circuit, sine (9600, 200.0, amplitude));

        float peak = 0.0f;

        for (std::size_t n = 4800; n < output.size(); ++n)
            peak = std::max (peak, std::abs (output[n]));

        return static_cast<double> (peak);
    };

    // Filth (type 8): a hundred times more input must give less than 1.1 times the peak, which
    // shows its pre-shaper limits the signal.
    EXPECT_LT (peakFor (8, 1000.0) / peakFor (8, 10.0), 1.1);
    // Type 0 has no pre-shaper, so its output scales almost linearly, by more than 90 of the 100.
    EXPECT_GT (peakFor (0, 1000.0) / peakFor (0, 10.0), 90.0) << "other types have no pre-shaper";
}

TEST (PedalCircuit, OutputStaysFiniteAndNormalForHardInputsOnEveryType)
{
    struct Input { const char* name; std::vector<float> samples; };
    const int length = static_cast<int> (rate);

    const Input inputs[] = { { "silence", std::vector<float> (static_cast<std::size_t> (length), 0.0f) },
                             { "full-scale noise", noise (length, 1.0f, 3) },
                             { "DC", std::vector<float> (static_cast<std::size_t> (length), 1.0f) },
                             { "1e-30", std::vector<float> (static_cast<std::size_t> (length), 1e-30f) } };

    for (const bool flushDenormals : { false, true })
    {
       #if FERROX_TEST_HAS_MXCSR
        // Flush-to-zero and denormals-are-zero, as the engine runs its block processing.
        std::optional<juce::ScopedNoDenormals> flush;

        // The optional is destroyed at the end of each loop iteration, so flush-to-zero applies
        // only during the second pass.
        if (flushDenormals)
            flush.emplace();
       #else
        if (flushDenormals)
            continue;
       #endif

        for (int type = 0; type < numCircuitTypes; ++type)
        {
            for (const Input& input : inputs)
            {
                // Start each run after a burst of loud noise, so the filters and the envelope are busy.
                PedalCircuit circuit = preparedCircuit (type, tablesAt48k(), 1.0f, 1.0f);
                // 15.85 is about +24 dB (10^(24/20) ≈ 15.85) on both gains, the most demanding
                // case.
                circuit.setGains (15.85f, 15.85f);
                // The output of this burst is discarded; it only leaves the filters and envelope
                // in a busy state.
                run (circuit, noise (2400, 1.0f, 11));

                for (const float y : run (circuit, input.samples))
                {
                    ASSERT_TRUE (std::isfinite (y)) << "type " << type << ", " << input.name;
                    // Subnormal outputs are rejected as well as non-finite ones.
                    ASSERT_NE (std::fpclassify (y), FP_SUBNORMAL) << "type " << type << ", " << input.name;
                }
            }
        }
    }
}

TEST (PedalCircuit, CircuitSwitchTakesTheBanksTablesForTheNewType)
{
    // Switching back and forth must land on exactly what a circuit prepared with that type computes.
    const auto input = noise (4800, 0.5f);

    PedalCircuit switched = preparedCircuit (0, tablesAt48k());
    // Passes through type 5 before type 7, so stale state from more than one switch would show up.
    switched.setCircuitType (5, tablesAt48k());
    switched.setCircuitType (7, tablesAt48k());
    // Controls are set again after the switches so they match what preparedCircuit sets.
    switched.setControls (0.5f, 0.5f, 0.5f, 0.5f);
    // The fade is cancelled on both circuits, so a difference in fade state cannot cause a
    // mismatch.
    switched.cancelFadeIn();

    PedalCircuit direct = preparedCircuit (7, tablesAt48k());
    direct.cancelFadeIn();

    EXPECT_STREQ (switched.getName(), "FX56");
    EXPECT_EQ (run (switched, input), run (direct, input));
}
