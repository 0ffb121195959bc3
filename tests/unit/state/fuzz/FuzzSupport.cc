#include "FuzzSupport.h"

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
            return folder;
        }();

        static const juce::ScopedJuceInitialiser_GUI juceInitialiser;
        return home;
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
