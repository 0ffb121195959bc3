#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <utility>
#include <vector>

/** The renderer's command line, parsed and checked before any audio is touched. */
struct RenderOptions
{
    juce::File input;
    juce::File output;
    juce::File preset;
    std::vector<std::pair<juce::String, juce::String>> settings;   // parameter ID, value text in host units
    double sampleRate = 0.0;                                       // 0: the input file's rate
    int blockSize = 512;
    double tailSeconds = 0.0;

    /** Parses the arguments (without the program name); on failure returns nothing and fills error. */
    static std::optional<RenderOptions> parse (const juce::StringArray& arguments, juce::String& error);

    static juce::String usage();
};
