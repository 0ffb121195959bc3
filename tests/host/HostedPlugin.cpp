#include "HostedPlugin.h"

#include <gtest/gtest.h>

std::unique_ptr<juce::AudioPluginInstance> HostedPlugin::loadVst3 (double sampleRate, int blockSize)
{
    juce::AudioPluginFormatManager formats;
    formats.addFormat (new juce::VST3PluginFormat());

    const juce::File bundle (FERROX_VST3_BUNDLE);
    juce::OwnedArray<juce::PluginDescription> descriptions;
    formats.getFormat (0)->findAllTypesForFile (descriptions, bundle.getFullPathName());

    if (descriptions.isEmpty())
    {
        ADD_FAILURE() << "no plug-in found in " << bundle.getFullPathName();
        return nullptr;
    }

    juce::String error;
    auto instance = formats.createPluginInstance (*descriptions[0], sampleRate, blockSize, error);

    if (instance == nullptr)
        ADD_FAILURE() << "loading failed: " << error;

    return instance;
}

juce::AudioProcessorParameter* HostedPlugin::findParameter (juce::AudioProcessor& processor, const juce::String& name)
{
    for (auto* parameter : processor.getParameters())
        if (parameter->getName (1024) == name)
            return parameter;

    return nullptr;
}
