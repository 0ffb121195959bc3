/*
 * Moves a hosted instance's component bytes into and out of the host's own state document.
 * componentStateOf saves the host state, parses it as XML and Base64-decodes the IComponent
 * child's text. If parsing fails or that child is missing, it returns an empty block. hostStateFor
 * builds the same document around any bytes, and restoreComponentState passes that document to
 * setStateInformation.
 */
#include "HostStateBlobs.h"

namespace HostStateBlobs
{
    juce::MemoryBlock componentStateOf (juce::AudioPluginInstance& hosted)
    {
        juce::MemoryBlock hostState;
        hosted.getStateInformation (hostState);

        juce::MemoryBlock componentState;

        if (auto document = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize()))
            if (auto* component = document->getChildByName ("IComponent"))
                componentState.fromBase64Encoding (component->getAllSubText());

        return componentState;
    }

    juce::MemoryBlock hostStateFor (const juce::MemoryBlock& componentState)
    {
        juce::XmlElement document ("VST3PluginState");
        // Base64 text is exactly what componentStateOf decodes, so bytes taken out with it go back
        // in unchanged.
        document.createNewChildElement ("IComponent")->addTextElement (componentState.toBase64Encoding());

        juce::MemoryBlock hostState;
        juce::AudioProcessor::copyXmlToBinary (document, hostState);
        return hostState;
    }

    void restoreComponentState (juce::AudioPluginInstance& hosted, const juce::MemoryBlock& componentState)
    {
        const auto hostState = hostStateFor (componentState);
        hosted.setStateInformation (hostState.getData(), (int) hostState.getSize());
    }
}
