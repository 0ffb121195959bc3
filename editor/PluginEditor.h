#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class FerroxAudioProcessor;

/** The plug-in's window. */
class FerroxAudioProcessorEditor : public juce::AudioProcessorEditor
{
public:
    explicit FerroxAudioProcessorEditor (FerroxAudioProcessor&);
    ~FerroxAudioProcessorEditor() override;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    FerroxAudioProcessor& processor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FerroxAudioProcessorEditor)
};
