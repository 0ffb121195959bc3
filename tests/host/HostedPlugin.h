#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

/** Loads the built plug-in bundle through JUCE's own VST3 hosting, as a DAW would. */
struct HostedPlugin
{
    static std::unique_ptr<juce::AudioPluginInstance> loadVst3 (double sampleRate = 44100.0, int blockSize = 512);

    /** Hosts report parameter IDs as numbers: find parameters by name instead. */
    static juce::AudioProcessorParameter* findParameter (juce::AudioProcessor& processor, const juce::String& name);
};
