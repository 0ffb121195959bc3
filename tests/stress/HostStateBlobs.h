#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** JUCE's VST3 hosting wraps the plug-in's own state (what the plug-in's VST3 component writes, including the
    private-data trailer that JUCE's VST3 wrapper appends) in a document of its own. These helpers take that component
    state out of a hosted instance and put a damaged one back in, so tests can hand any bytes to our VST3 component. */
namespace HostStateBlobs
{
    /** The bytes our VST3 component wrote for the hosted instance's current state. */
    juce::MemoryBlock componentStateOf (juce::AudioPluginInstance& hosted);

    /** A host state that gives exactly these bytes to the component (and nothing to the edit controller). */
    juce::MemoryBlock hostStateFor (const juce::MemoryBlock& componentState);

    /** Restores these bytes into the hosted instance's component, as a host loading a project would. */
    void restoreComponentState (juce::AudioPluginInstance& hosted, const juce::MemoryBlock& componentState);
}
