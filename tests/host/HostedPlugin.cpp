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

std::unique_ptr<juce::AudioPluginInstance> HostedPlugin::loadLv2 (double sampleRate, int blockSize)
{
    const juce::File bundle (FERROX_LV2_BUNDLE);
    const auto link = juce::File ("~/.lv2").getChildFile (bundle.getFileName());

    if (! link.exists())
    {
        link.getParentDirectory().createDirectory();

        if (! bundle.createSymbolicLink (link, true))
        {
            ADD_FAILURE() << "cannot link " << bundle.getFullPathName() << " into " << link.getFullPathName();
            return nullptr;
        }
    }

    juce::AudioPluginFormatManager formats;
    formats.addFormat (new juce::LV2PluginFormat());

    juce::OwnedArray<juce::PluginDescription> descriptions;
    formats.getFormat (0)->findAllTypesForFile (descriptions, FERROX_LV2_URI);

    if (descriptions.isEmpty())
    {
        ADD_FAILURE() << "no LV2 plug-in with URI " << FERROX_LV2_URI;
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
