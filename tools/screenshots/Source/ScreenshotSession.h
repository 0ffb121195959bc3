#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

/**
    Loads a VST3 bundle, opens its editor in a borderless window at the top-left corner of the screen, and for each
    requested size resizes the editor, lets it settle and saves the screen area it covers as a PNG.

    A hosted VST3 editor is a native window of its own inside ours, so JUCE's snapshot of our window would come out
    empty: the picture is taken from the X screen with ImageMagick's import instead, and clicks that open menus and
    dialogs before a picture are real pointer clicks sent to the X display with xdotool.
*/
class ScreenshotSession : private juce::Timer
{
public:
    /** A click at a point of the editor, in the units of its 1400 x 1080 design canvas, so that the same
        script works at any editor size. */
    struct Click
    {
        int canvasX;
        int canvasY;
        bool press = true;   ///< false: the pointer only rests there (a sub-menu opens that way)
    };

    struct Shot
    {
        int width;
        int height;
        juce::String fileName;
        std::vector<Click> clicksBefore {};   ///< e.g. opening a menu and choosing an entry
        std::vector<Click> clicksAfter {};    ///< closing what the clicks opened
    };

    ScreenshotSession (juce::File bundle, juce::File outputFolder, juce::Array<Shot> shots,
                       std::function<void (int exitCode)> onFinished);
    ~ScreenshotSession() override;

    /** Loads the plug-in and opens its editor; false (with the reason printed) when that fails. */
    bool start();

private:
    void timerCallback() override;
    bool capture (const Shot& shot);
    bool click (const Click& point);
    static bool run (const juce::StringArray& command);
    void finish (int exitCode);

    juce::File bundle, outputFolder;
    juce::Array<Shot> shots;
    std::function<void (int)> onFinished;

    juce::AudioPluginFormatManager formats;
    std::unique_ptr<juce::AudioPluginInstance> plugin;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    int nextShot = 0;
    size_t nextClick = 0;
    size_t nextClosingClick = 0;
    bool captured = false;
    bool waitingForSettle = false;
};
