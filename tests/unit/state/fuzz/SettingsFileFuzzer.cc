// Any bytes as a settings file: reading it never crashes or hangs, and keeps every path absolute.
// Only the reading side is fuzzed: loadSettings may rewrite the file at a path the file itself names, and a
// fuzzer must not write files all over the machine.

#include "FuzzSupport.h"

#include "state/DocumentReading.h"
#include "state/KT_PluginSettings.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const auto& home = FuzzSupport::prepareProcess();
    static const auto settingsFile = home.getChildFile ("Fuzzed.aus");

    settingsFile.replaceWithData (data, size);

    KT_PluginSettings settings;

    if (const auto root = DocumentReading::parseFile (settingsFile))
    {
        settings.applySettingsDocument (*root);

        for (const auto* path : { &settings.settingsPath, &settings.presetsPath, &settings.samplesPath,
                                  &settings.irFilesPath, &settings.midiMapsPath })
            if (! juce::File::isAbsolutePath (*path))
                std::abort();
    }

    FuzzSupport::skipTeardownAtExit();
    return 0;
}
