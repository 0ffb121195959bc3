// The factory bank as a list for plug-in descriptions: the embedded preset files, read by the same reader as any
// preset file.

#include "plugin/PluginProcessor.h"
#include "state/DocumentReading.h"
#include "state/FactoryPresets.h"
#include "state/PresetLibrary.h"

juce::StringArray FerroxAudioProcessor::getFactoryPresetNames() const
{
    auto names = FactoryPresets::getFileNames();

    for (auto& name : names)
        name = name.dropLastCharacters (PresetLibrary::fileExtension.length());

    return names;
}

bool FerroxAudioProcessor::loadFactoryPreset (int index)
{
    const auto fileNames = FactoryPresets::getFileNames();

    if (! juce::isPositiveAndBelow (index, fileNames.size()))
        return false;

    const auto content = FactoryPresets::getFileContent (fileNames[index]);
    const auto element = DocumentReading::parseText (content.toString());

    if (element == nullptr || ! DocumentReading::hasTagIgnoringCase (*element, "Ferrox_Preset"))
        return false;

    readStateXml (*element);
    return true;
}

bool FerroxAudioProcessor::presetsSetParameter (int parameterIndex) const
{
    return getParameters()[parameterIndex] != hq;
}
