#pragma once

#include <juce_core/juce_core.h>

/**
    The factory bank: the preset files the plug-in carries inside itself, so that they appear however the
    plug-in was installed.

    On the first run (no "Factory" folder in the presets folder yet) the bank is written there. An existing
    "Factory" folder is never touched again, so a user's changes and deletions stay.
*/
namespace FactoryPresets
{
    /** Name of the presets folder's sub-folder that holds the bank. */
    extern const juce::String folderName;

    /** The embedded bank's file names, e.g. "00 - INIT.aup", in name order. */
    juce::StringArray getFileNames();

    /** The content of one embedded preset file, or an empty block when the bank has no such file. */
    juce::MemoryBlock getFileContent (const juce::String& fileName);

    /** Writes the bank into presetsFolder/"Factory" unless that folder already exists. Returns true when the
        bank was written completely. */
    bool installIfMissing (const juce::File& presetsFolder);
}
