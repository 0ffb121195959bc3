// ferrox-render: runs the Ferrox Stomp processor over an audio file offline.

#include "OfflineRenderer.h"

#include <juce_events/juce_events.h>

#include <iostream>

int main (int argc, char* argv[])
{
    const juce::ScopedJuceInitialiser_GUI juceInitialiser;

    juce::StringArray arguments;

    for (int i = 1; i < argc; ++i)
        arguments.add (juce::String::fromUTF8 (argv[i]));

    juce::String error;
    const auto options = RenderOptions::parse (arguments, error);

    if (! options.has_value())
    {
        std::cerr << "ferrox-render: " << error << std::endl;
        return 2;
    }

    OfflineRenderer renderer (*options);
    RenderResult result;

    if (! renderer.run (result, error))
    {
        std::cerr << "ferrox-render: " << error << std::endl;
        return 1;
    }

    std::cout << options->output.getFullPathName() << ": " << result.numFrames << " frames, "
              << result.numChannels << " ch, " << result.sampleRate << " Hz, peak "
              << juce::String (result.levels.peakDb, 1) << " dBFS, rms " << juce::String (result.levels.rmsDb, 1)
              << " dBFS, latency compensated " << result.compensatedLatency << " samples" << std::endl;
    return 0;
}
