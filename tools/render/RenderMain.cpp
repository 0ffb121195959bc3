// ferrox-render: runs the Ferrox Stomp processor over audio files offline.

#include "BatchRenderer.h"
#include "OfflineRenderer.h"
#include "RenderHelp.h"
#include "RenderProgress.h"
#include "RenderReport.h"

#include <juce_events/juce_events.h>

#include <iostream>

namespace
{
    int renderOneFile (const RenderOptions& options)
    {
        OfflineRenderer renderer (options);
        RenderProgress progress;
        renderer.onProgress = [&progress] (double fraction) { progress.update (fraction, 0, 1); };

        RenderResult result;
        juce::String error;
        const bool succeeded = renderer.run (result, error);
        progress.clear();

        if (! succeeded)
        {
            std::cerr << "ferrox-render: " << error << std::endl;
            return 1;
        }

        std::cout << RenderReport::describe (options.output, result) << std::endl;
        return 0;
    }
}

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

    if (options->helpRequested)
    {
        std::cout << RenderHelp::helpText();
        return 0;
    }

    if (options->versionRequested)
    {
        std::cout << RenderHelp::versionText();
        return 0;
    }

    if (options->preset.has_value())
        for (const auto& warning : options->preset->warnings)
            std::cerr << "ferrox-render: warning: " << warning << std::endl;

    if (options->isBatch())
        return BatchRenderer (*options).run();

    return renderOneFile (*options);
}
