#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

/** Loads the built plug-in bundle through JUCE's own VST3 hosting, as a DAW would. */
struct HostedPlugin
{
    static std::unique_ptr<juce::AudioPluginInstance> loadVst3 (double sampleRate = 44100.0, int blockSize = 512);

    /** Loads the built LV2 bundle through JUCE's LV2 hosting. That finds plug-ins by URI in ~/.lv2 (the test binary
        runs with a temporary HOME), so the bundle is linked there first. */
    static std::unique_ptr<juce::AudioPluginInstance> loadLv2 (double sampleRate = 48000.0, int blockSize = 256);

    /** Hosts report parameter IDs as numbers: find parameters by name instead. */
    static juce::AudioProcessorParameter* findParameter (juce::AudioProcessor& processor, const juce::String& name);
};
