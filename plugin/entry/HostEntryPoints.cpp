// What a host calls first: createPluginFilter, and the constructor of the instance it gets, which hands the processor
// its editor. They live apart from the plug-in core, in the plug-in target itself, so that the core (and every tool
// and test that links only the core) does not depend on the editor.

#include "editor/PluginEditor.h"
#include "plugin/PluginProcessor.h"

namespace
{
    FerroxAudioProcessor::Options hostOptions()
    {
        FerroxAudioProcessor::Options options;
        options.createEditor = [] (FerroxAudioProcessor& processor) -> juce::AudioProcessorEditor*
        {
            return new FerroxAudioProcessorEditor (processor);
        };
        return options;
    }
}

FerroxAudioProcessor::FerroxAudioProcessor()
    : FerroxAudioProcessor (hostOptions())
{
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new FerroxAudioProcessor();
}
