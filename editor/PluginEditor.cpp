#include "editor/PluginEditor.h"

#include "plugin/PluginProcessor.h"

FerroxAudioProcessorEditor::FerroxAudioProcessorEditor (FerroxAudioProcessor& owner)
    : juce::AudioProcessorEditor (owner),
      processor (owner)
{
    setResizable (true, true);
    setResizeLimits (466, 360, 1050, 810);
    getConstrainer()->setFixedAspectRatio (700.0 / 540.0);
    setSize (processor.newCurrentWidth, processor.newCurrentHeight);
}

FerroxAudioProcessorEditor::~FerroxAudioProcessorEditor() = default;

void FerroxAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff1b1c1e));
    g.setColour (juce::Colours::white);
    g.setFont (static_cast<float> (getHeight()) * 0.08f);
    g.drawFittedText ("Ferrox Stomp", getLocalBounds(), juce::Justification::centred, 1);
}

void FerroxAudioProcessorEditor::resized()
{
    processor.newCurrentWidth = getWidth();
    processor.newCurrentHeight = getHeight();
}
