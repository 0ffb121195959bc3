#include "HostedPlugin.h"

#include <gtest/gtest.h>

namespace
{
    /** The first plug-in a format found, instantiated; a test failure (and nullptr) when there is none or it fails
        to load. */
    std::unique_ptr<juce::AudioPluginInstance> instantiateFirst (juce::AudioPluginFormatManager& formats,
                                                                 const juce::OwnedArray<juce::PluginDescription>& found,
                                                                 const juce::String& where, double sampleRate,
                                                                 int blockSize)
    {
        if (found.isEmpty())
        {
            ADD_FAILURE() << "no plug-in found " << where;
            return nullptr;
        }

        juce::String error;
        auto instance = formats.createPluginInstance (*found[0], sampleRate, blockSize, error);

        if (instance == nullptr)
            ADD_FAILURE() << "loading failed: " << error;

        return instance;
    }
}

std::unique_ptr<juce::AudioPluginInstance> HostedPlugin::loadVst3 (double sampleRate, int blockSize)
{
    juce::AudioPluginFormatManager formats;
    formats.addFormat (new juce::VST3PluginFormat());

    const juce::File bundle (FERROX_VST3_BUNDLE);
    juce::OwnedArray<juce::PluginDescription> descriptions;
    formats.getFormat (0)->findAllTypesForFile (descriptions, bundle.getFullPathName());

    return instantiateFirst (formats, descriptions, "in " + bundle.getFullPathName(), sampleRate, blockSize);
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

    return instantiateFirst (formats, descriptions, juce::String ("with URI ") + FERROX_LV2_URI, sampleRate, blockSize);
}

juce::AudioProcessorParameter* HostedPlugin::findParameter (juce::AudioProcessor& processor, const juce::String& name)
{
    for (auto* parameter : processor.getParameters())
        if (parameter->getName (1024) == name)
            return parameter;

    return nullptr;
}
