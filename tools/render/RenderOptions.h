#pragma once

#include "PresetFile.h"

#include <juce_core/juce_core.h>

#include <optional>
#include <utility>
#include <vector>

/** The renderer's command line, parsed and checked before any audio is touched. */
struct RenderOptions
{
    juce::File input;                                              // the single form: IN.wav OUT.wav
    juce::File output;
    juce::Array<juce::File> inputs;                                // the batch form: IN.wav... --out-dir DIR
    juce::File outputFolder;
    std::optional<PresetFile> preset;                              // checked when the command line is parsed
    std::vector<std::pair<juce::String, juce::String>> settings;   // parameter ID, value text in host units
    double sampleRate = 0.0;                                       // 0: the input file's rate
    int blockSize = 512;
    double tailSeconds = 0.0;
    int jobs = 0;                                                  // 0: one per processor core
    bool helpRequested = false;
    bool versionRequested = false;

    bool isBatch() const { return outputFolder != juce::File(); }

    /** Where the batch form writes the render of an input: the output folder, the input's name, ".wav". */
    juce::File outputFor (const juce::File& inputFile) const;

    /** Parses the arguments (without the program name); on failure returns nothing and fills error with one line. */
    static std::optional<RenderOptions> parse (const juce::StringArray& arguments, juce::String& error);

    /** The one-line reminder printed with a misuse of the positional arguments. */
    static juce::String usage();
};
