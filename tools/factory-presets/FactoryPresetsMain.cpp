// ferrox-factory-presets: writes the factory bank through the plug-in's own preset writer.
// Usage: ferrox-factory-presets OUTPUT_FOLDER   (the repository's resources/presets/Factory)

#include "FactoryBank.h"

#include "plugin/PluginProcessor.h"
#include "state/PresetLibrary.h"

#include <juce_events/juce_events.h>

#include <cstdlib>
#include <iostream>

namespace
{
    KT_NewFloatParameter* findParameter (FerroxAudioProcessor& processor, const juce::String& parameterID)
    {
        for (auto* parameter : processor.getParameters())
            if (auto* ours = dynamic_cast<KT_NewFloatParameter*> (parameter); ours != nullptr && ours->getParameterID() == parameterID)
                return ours;

        return nullptr;
    }

    /** Keeps a new processor away from the user's own folders: it reads the settings file and loads the user's
        INIT preset when constructed, and the bank must depend on neither. */
    class TemporaryHome
    {
    public:
        TemporaryHome()
            : folder (juce::File::getSpecialLocation (juce::File::tempDirectory)
                          .getNonexistentChildFile ("ferrox-factory-presets-home", {}, false))
        {
            folder.createDirectory();
           #if JUCE_LINUX || JUCE_BSD || JUCE_MAC
            setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
           #endif
        }

        ~TemporaryHome() { folder.deleteRecursively(); }

    private:
        juce::File folder;
    };
}

int main (int argc, char* argv[])
{
    if (argc != 2)
    {
        std::cerr << "Usage: ferrox-factory-presets OUTPUT_FOLDER" << std::endl;
        return 2;
    }

    const auto outputFolder = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);

    TemporaryHome temporaryHome;
    const juce::ScopedJuceInitialiser_GUI juceInitialiser;
    FerroxAudioProcessor processor;

    if (! outputFolder.createDirectory().wasOk())
    {
        std::cerr << "Cannot create " << outputFolder.getFullPathName() << std::endl;
        return 1;
    }

    // Presets dropped from the bank must not linger in the folder.
    for (const auto& stale : outputFolder.findChildFiles (juce::File::findFiles, false, "*" + PresetLibrary::fileExtension))
        stale.deleteFile();

    for (const auto& recipe : getFactoryBank())
    {
        for (auto* parameter : processor.getParameters())
            parameter->setValueNotifyingHost (parameter->getDefaultValue());

        for (const auto& setting : recipe.settings)
        {
            auto* parameter = findParameter (processor, setting.parameterID);

            if (parameter == nullptr)
            {
                std::cerr << recipe.name << ": no parameter " << setting.parameterID << std::endl;
                return 1;
            }

            parameter->setDenormalisedValueNotifyingHost (setting.valueInRangeUnits);
        }

        const auto file = outputFolder.getChildFile (recipe.name + PresetLibrary::fileExtension);
        const auto result = PresetLibrary::writePresetFile (processor, file);

        if (result.failed())
        {
            std::cerr << result.getErrorMessage() << std::endl;
            return 1;
        }

        std::cout << file.getFullPathName() << std::endl;
    }

    return 0;
}
