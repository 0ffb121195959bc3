#pragma once

#include <juce_core/juce_core.h>

/**
    The names inside a "Ferrox_Preset" document, the same in a host's state blob and in a preset file, shared by
    the code that writes and reads it and by the tools that check a preset before using it.
*/
namespace PresetDocumentFormat
{
    /** The root tag of every state document (read ignoring case). */
    inline const juce::String rootTag ("Ferrox_Preset");

    /** The attribute that holds a parameter's value: its name without spaces ("Tone Low" is stored as "ToneLow"). */
    inline juce::String attributeNameFor (const juce::String& parameterName)
    {
        return parameterName.removeCharacters (" ");
    }
}
