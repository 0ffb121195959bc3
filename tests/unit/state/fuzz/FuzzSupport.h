#pragma once

// What the three fuzz targets share: a private home folder and the checks every input must pass.

#include "plugin/PluginProcessor.h"

#include <juce_core/juce_core.h>

namespace FuzzSupport
{
    /** Points HOME at a fresh folder below the temporary folder (once per process) and starts JUCE, so that
        no input ever reaches the user's own settings or presets. Returns that home folder. */
    const juce::File& prepareProcess();

    /** Makes the process end at exit() without tearing anything down. A fuzzer ends through exit() while the
        processor's own threads still run; destroying JUCE's statics under them is not what is being tested.
        Call after each input: it takes effect once, after the first input made every long-lived object. */
    void skipTeardownAtExit();

    /** Stops the fuzzer (a finding) when any parameter is outside 0..1 or not finite. */
    void checkParameters (const FerroxAudioProcessor& processor);
}
