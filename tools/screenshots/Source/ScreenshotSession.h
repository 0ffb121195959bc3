#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

/**
    Loads a VST3 bundle, opens its editor in a borderless window at the top-left corner of the screen, and for each
    requested size resizes the editor, lets it settle and saves the screen area it covers as a PNG.

    A hosted VST3 editor is a native window of its own inside ours, so JUCE's snapshot of our window would come out
    empty: the picture is taken from the X screen with ImageMagick's import instead.
*/
class ScreenshotSession : private juce::Timer
{
public:
    struct Shot
    {
        int width;
        int height;
        juce::String fileName;
    };

    ScreenshotSession (juce::File bundle, juce::File outputFolder, juce::Array<Shot> shots,
                       std::function<void (int exitCode)> onFinished);
    ~ScreenshotSession() override;

    /** Loads the plug-in and opens its editor; false (with the reason printed) when that fails. */
    bool start();

private:
    void timerCallback() override;
    bool capture (const Shot& shot);
    void finish (int exitCode);

    juce::File bundle, outputFolder;
    juce::Array<Shot> shots;
    std::function<void (int)> onFinished;

    juce::AudioPluginFormatManager formats;
    std::unique_ptr<juce::AudioPluginInstance> plugin;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    int nextShot = 0;
    bool waitingForSettle = false;
};
