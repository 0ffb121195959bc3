#include "FuzzSupport.h"

#include "state/KT_PluginSettings.h"

#include <juce_events/juce_events.h>

#include <cmath>
#include <cstdlib>

namespace FuzzSupport
{
    const juce::File& prepareProcess()
    {
        static const juce::File home = []
        {
            const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                    .getNonexistentChildFile ("ferrox-fuzz-home", {}, false);
            folder.createDirectory();
            setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);

            // The processor asks the news service once when it is made; point that at a closed local port so
            // that fuzzing never sends anything off the machine.
            KT_PluginSettings settings;
            settings.loadSettings();
            settings.newsfeedUrl = "http://127.0.0.1:9";
            settings.saveSettings();
            return folder;
        }();

        // Never destroyed: a fuzzer ends through exit(), and JUCE's shutdown would then run after JUCE's own
        // function-level statics are gone.
        static const auto* juceInitialiser = new juce::ScopedJuceInitialiser_GUI();
        juce::ignoreUnused (juceInitialiser);
        return home;
    }

    void skipTeardownAtExit()
    {
        // Handlers run in reverse order of registration, so this one runs before any static is destroyed.
        static const bool registered = std::atexit ([] { std::_Exit (0); }) == 0;
        juce::ignoreUnused (registered);
    }

    void checkParameters (const FerroxAudioProcessor& processor)
    {
        for (auto* parameter : processor.getParameters())
        {
            const auto value = parameter->getValue();

            if (! std::isfinite (value) || value < 0.0f || value > 1.0f)
                std::abort();
        }
    }
}
