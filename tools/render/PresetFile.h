#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <optional>

/**
    A preset file as the renderer uses it. Inside the plug-in a file that is not a preset is ignored; here the user
    named the file on the command line, so rendering with the defaults instead would report a failure as success.
    A document that does not parse, or whose root is not a preset, is therefore an error; a value that is missing
    or cannot be read takes its default, as in the plug-in, and is named in a warning.
*/
struct PresetFile
{
    /** The parsed document, shared by every render of a batch. */
    std::shared_ptr<const juce::XmlElement> document;

    /** One line per parameter value the preset does not provide, naming the attribute and the default it takes. */
    juce::StringArray warnings;

    /** Reads and checks a preset file; on failure returns nothing and fills error with one line naming the file. */
    static std::optional<PresetFile> read (const juce::File& file, juce::String& error);
};
