#pragma once

#include <juce_core/juce_core.h>

/**
    Chooses JACK for a Standalone that starts without saved audio settings while a JACK server runs.

    JUCE's device manager opens the first device type that lists devices, which on Linux is ALSA, even when a JACK
    server (or PipeWire's JACK) already routes the sound card. A Linux musician who starts the pedal with JACK
    running expects its ports in the JACK graph, so on the first start we write JACK's default devices into the
    settings that JUCE's standalone holder reads. A saved choice, JACK or not, is always kept, and the user can
    change it in Options > Audio/MIDI Settings.

    Returns true when it chose JACK.
*/
bool chooseJackWhenServerRuns (juce::PropertySet& standaloneSettings);
