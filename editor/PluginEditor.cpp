#include "editor/PluginEditor.h"

#include "plugin/PluginProcessor.h"
#include "state/KT_PluginSettings.h"

FerroxAudioProcessorEditor::FerroxAudioProcessorEditor (FerroxAudioProcessor& owner)
    : juce::AudioProcessorEditor (owner),
      processor (owner)
{
    window = std::make_unique<KT_Ferrox_Window> (&processor);
    addAndMakeVisible (window.get());
    window->setBounds (0, 0, KT_Ferrox_Window::designWidth, KT_Ferrox_Window::designHeight);

    resizeCorner = std::make_unique<quorvia::KT_ResizableCornerComponent> (this, &sizeConstrainer);
    resizeCorner->restoreWidth = defaultWidth;
    resizeCorner->restoreHeight = defaultHeight;
    addAndMakeVisible (resizeCorner.get());
    resizeCorner->setAlpha (0.0f);

    const auto* settings = processor.settings.get();
    const auto useSavedSize = settings != nullptr && settings->guiSizeSaved;
    setBounds (getX(), getY(),
               useSavedSize ? settings->savedWidth : processor.newCurrentWidth,
               useSavedSize ? settings->savedHeight : processor.newCurrentHeight);

    sizeConstrainer.setSizeLimits (minimumWidth, minimumHeight, maximumWidth, maximumHeight);
    sizeConstrainer.setFixedAspectRatio (static_cast<float> (defaultWidth) / static_cast<float> (defaultHeight));
    setConstrainer (&sizeConstrainer);

    startTimer (refreshIntervalMilliseconds);
}

FerroxAudioProcessorEditor::~FerroxAudioProcessorEditor()
{
    stopTimer();

    if (auto* settings = processor.settings.get(); settings != nullptr && settings->guiSizeSaved)
    {
        settings->savedWidth = getWidth();
        settings->savedHeight = getHeight();
        settings->saveSettings();
    }

    setLookAndFeel (nullptr);
    resizeCorner = nullptr;
    window = nullptr;
}

void FerroxAudioProcessorEditor::paint (juce::Graphics&)
{
    // The canvas covers the whole editor.
}

void FerroxAudioProcessorEditor::resized()
{
    const auto scale = static_cast<float> (getWidth()) / static_cast<float> (KT_Ferrox_Window::designWidth);

    if (window != nullptr)
        window->setTransform (juce::AffineTransform::scale (scale));

    if (resizeCorner != nullptr)
        resizeCorner->setBounds (getWidth() - cornerSize, getHeight() - cornerSize, cornerSize, cornerSize);

    processor.newCurrentWidth = getWidth();
    processor.newCurrentHeight = getHeight();
}

void FerroxAudioProcessorEditor::timerCallback()
{
    window->refreshFromProcessor();
}
