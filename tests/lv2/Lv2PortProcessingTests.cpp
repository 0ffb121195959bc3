// The built LV2 plug-in run through its ports as an LV2 host runs it: values set on the control ports are real
// units (decibels, switches, circuit numbers) and change the sound accordingly, and loading a factory preset from
// the bundle changes the sound.

#include "Lv2TestHost.h"

#include <lv2/core/lv2.h>

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    /** A guitar-like test tone, long enough for every fade-in and smoother to settle in its first half. */
    const std::vector<float>& testTone()
    {
        static const auto tone = makeSine (220.0, 0.1f, 1.0);
        return tone;
    }

    const size_t settled = static_cast<size_t> (0.5 * Lv2Instance::sampleRate);

    /** The output for the test tone with the given port values, everything else at its default. */
    std::vector<float> render (const std::map<std::string, float>& controls)
    {
        Lv2Instance instance;

        for (const auto& [symbol, value] : controls)
            instance.setControl (symbol, value);

        return instance.process (testTone());
    }

    double decibelsBetween (const std::vector<float>& a, const std::vector<float>& b)
    {
        return 20.0 * std::log10 (rmsFrom (a, settled) / rmsFrom (b, settled));
    }

    float maximumDifference (const std::vector<float>& a, const std::vector<float>& b)
    {
        float difference = 0.0f;

        for (size_t n = settled; n < std::min (a.size(), b.size()); ++n)
            difference = std::max (difference, std::abs (a[n] - b[n]));

        return difference;
    }
}

TEST (Lv2Ports, OutputGainIsSetInDecibelsAndStopsAtItsRange)
{
    const auto unity = render ({ { "OGAIN", 0.0f } });
    ASSERT_GT (rmsFrom (unity, settled), 1.0e-3);

    EXPECT_NEAR (decibelsBetween (render ({ { "OGAIN", -12.0f } }), unity), -12.0, 0.01);
    EXPECT_NEAR (decibelsBetween (render ({ { "OGAIN", 6.0f } }), unity), 6.0, 0.01);

    const auto loudest = render ({ { "OGAIN", 24.0f } });
    EXPECT_NEAR (decibelsBetween (loudest, unity), 24.0, 0.01);
    EXPECT_EQ (maximumDifference (render ({ { "OGAIN", 30.0f } }), loudest), 0.0f) << "a value past the end is the end";
}

TEST (Lv2Ports, SwitchesAreOffAtZeroAndOnAtOne)
{
    const auto input = testTone();

    // Power off: the pedal passes the input through untouched once its crossfade has settled.
    EXPECT_LT (maximumDifference (render ({ { "POWER", 0.0f } }), input), 1.0e-6f);
    EXPECT_GT (maximumDifference (render ({ { "POWER", 1.0f } }), input), 1.0e-2f);

    // HQ on: the oversampler's latency is reported on the latency port.
    Lv2Instance instance;
    instance.setControl ("HQ", 1.0f);
    instance.process (makeSine (220.0, 0.1f, 0.1));
    EXPECT_GT (instance.getControl ("latency"), 0.0f);

    instance.setControl ("HQ", 0.0f);
    instance.process (makeSine (220.0, 0.1f, 0.1));
    EXPECT_EQ (instance.getControl ("latency"), 0.0f);
}

TEST (Lv2Ports, CircuitTypeSelectsACircuitByNumberUpToTheLast)
{
    const auto first = render ({ { "MODS", 0.0f } });
    const auto last = render ({ { "MODS", 8.0f } });

    EXPECT_GT (maximumDifference (first, last), 1.0e-2f);
    EXPECT_EQ (maximumDifference (render ({ { "MODS", 23.0f } }), last), 0.0f) << "a number past the last circuit";
}

TEST (Lv2Ports, AStateRestoredWithoutPortValuesIsNotResetByPortsAtTheirDefaults)
{
    // A session saved before the parameters were ports holds only the plug-in's state: the host restores it and
    // leaves every port at its default, which must not put the sound back to the defaults.
    Lv2Instance original;
    original.setControl ("OGAIN", -12.0f);
    original.setControl ("DIST", 90.0f);
    original.setControl ("MODS", 8.0f);
    const auto reference = original.process (testTone());
    ASSERT_GT (maximumDifference (reference, render ({})), 1.0e-2f);

    LilvState* state = original.saveStateWithoutPorts();
    ASSERT_NE (state, nullptr);

    Lv2Instance restored;
    restored.restoreStateWithoutPorts (state);
    lilv_state_free (state);

    EXPECT_LT (maximumDifference (restored.process (testTone()), reference), 1.0e-5f);

    // Once the host moves a port, the port's value counts.
    restored.setControl ("OGAIN", 6.0f);
    const auto moved = restored.process (testTone());
    EXPECT_NEAR (decibelsBetween (moved, reference), 18.0, 0.01);
}

TEST (Lv2Ports, LoadingAFactoryPresetFromTheBundleChangesTheSound)
{
    const auto* preset = Lv2Bundle::get().preset ("09 - SWEDE Chainsaw");
    ASSERT_NE (preset, nullptr);

    // Every value but HQ's: the plug-in's presets leave HQ as it is, and so does a host applying one.
    Lv2Instance instance;
    instance.setControl ("HQ", 1.0f);
    EXPECT_EQ (instance.restorePreset (preset), 11);
    EXPECT_EQ (instance.rejectedValues, 0);
    EXPECT_EQ (instance.getControl ("MODS"), 3.0f);
    EXPECT_EQ (instance.getControl ("HQ"), 1.0f);

    const auto withPreset = instance.process (testTone());
    const auto atDefaults = render ({});

    EXPECT_GT (maximumDifference (withPreset, atDefaults), 1.0e-2f);
}

TEST (Lv2Ports, AFactoryPresetChosenInTheHostNamesItselfAtOnce)
{
    // Hosts apply a bundle preset's port values, which the plug-in takes with the next block; the preset also names
    // itself in its state, so that the plug-in holds the preset's name and values at once, and a state saved before
    // any block (a stopped transport) is the preset's, under its name.
    const auto* preset = Lv2Bundle::get().preset ("13 - Zed Thick");
    ASSERT_NE (preset, nullptr);

    Lv2Instance instance;
    ASSERT_EQ (instance.restorePreset (preset), 11);

    const auto document = instance.savedDocument();
    ASSERT_FALSE (document.empty());
    EXPECT_EQ (attributeOf (document, "presetName"), "13 - Zed Thick");
    EXPECT_EQ (attributeOf (document, "CircuitType"), "5");
}
