#pragma once

#include "editor/KT_Ferrox_Window.h"
#include "editor/KT_ResizableCornerComponent.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

class FerroxAudioProcessor;

/**
    The plug-in's resizable window. It draws nothing itself: it shows the 1400 x 1080 pedal canvas scaled to its
    own size, keeps the 700 : 540 shape between 466 x 360 and 1050 x 810, offers a corner handle for resizing,
    and every 50 ms lets the canvas pull the processor's state into the controls.
*/
class FerroxAudioProcessorEditor : public juce::AudioProcessorEditor,
                                   private juce::Timer
{
public:
    explicit FerroxAudioProcessorEditor (FerroxAudioProcessor&);
    ~FerroxAudioProcessorEditor() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void timerCallback() override;

    KT_Ferrox_Window& getCanvas() noexcept { return *window; }
    quorvia::KT_ResizableCornerComponent& getResizeCorner() noexcept { return *resizeCorner; }
    juce::ComponentBoundsConstrainer& getSizeConstrainer() noexcept { return sizeConstrainer; }

    static constexpr int refreshIntervalMilliseconds = 50;

    static constexpr int cornerSize = 20;
    static constexpr int defaultWidth = 700;
    static constexpr int defaultHeight = 540;
    static constexpr int minimumWidth = 466;
    static constexpr int minimumHeight = 360;
    static constexpr int maximumWidth = 1050;
    static constexpr int maximumHeight = 810;

private:
    FerroxAudioProcessor& processor;
    std::unique_ptr<KT_Ferrox_Window> window;
    std::unique_ptr<quorvia::KT_ResizableCornerComponent> resizeCorner;
    juce::ComponentBoundsConstrainer sizeConstrainer;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FerroxAudioProcessorEditor)
};
