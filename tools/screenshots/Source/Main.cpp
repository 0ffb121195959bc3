// ferrox-screenshots BUNDLE OUTPUT_FOLDER
//
// Opens the editor of the built "Ferrox Stomp.vst3" as a host does and saves editor-466x360.png,
// editor-700x540.png and editor-1050x810.png into OUTPUT_FOLDER, then preset-popup.png, about-box.png and
// settings-window.png, clicking through the editor with xdotool. Run it on an X display of at least
// 1050 x 810 pixels, e.g. xvfb-run -a -s "-screen 0 1280x1024x24".

#include "ScreenshotSession.h"

#include <iostream>

/** Runs as a GUI application so that JUCE sets up its X error handling and message loop as it does for any
    application; without a window manager, harmless X errors would otherwise end the program. */
class ScreenshotApplication : public juce::JUCEApplication
{
public:
    const juce::String getApplicationName() override { return "ferrox-screenshots"; }
    const juce::String getApplicationVersion() override { return "1.0"; }
    bool moreThanOneInstanceAllowed() override { return true; }

    void initialise (const juce::String&) override
    {
        const auto arguments = getCommandLineParameterArray();

        if (arguments.size() != 2)
        {
            std::cerr << "Usage: ferrox-screenshots BUNDLE OUTPUT_FOLDER" << std::endl;
            setApplicationReturnValue (2);
            quit();
            return;
        }

        // The plug-in keeps settings and presets below the user's documents folder: give it a scratch home so
        // that taking pictures never touches the real user's files.
        scratchHome = juce::File::getSpecialLocation (juce::File::tempDirectory)
                          .getNonexistentChildFile ("ferrox-screenshots-home", {}, false);
        scratchHome.createDirectory();
        setenv ("HOME", scratchHome.getFullPathName().toRawUTF8(), 1);

        juce::Array<ScreenshotSession::Shot> shots;
        shots.add ({ 466, 360, "editor-466x360.png" });
        shots.add ({ 700, 540, "editor-700x540.png" });
        shots.add ({ 1050, 810, "editor-1050x810.png" });

        // Menus and dialogs, at the default size. Points are in the editor's 1400 x 1080 design units.
        // Points measured on the pictures: the logo menu opens over the logo, the preset list below the box.
        const ScreenshotSession::Click presetBox { 700, 39 }, factoryFolder { 700, 88, false }, emptyBackground { 1330, 620 };
        const ScreenshotSession::Click logo { 123, 49 }, aboutEntry { 123, 330 }, settingsEntry { 123, 414 };
        const ScreenshotSession::Click aboutCross { 959, 224 }, settingsCancel { 780, 784 };

        shots.add ({ 700, 540, "preset-popup.png", { presetBox, factoryFolder }, { emptyBackground } });
        shots.add ({ 700, 540, "about-box.png", { logo, aboutEntry }, { aboutCross } });
        shots.add ({ 700, 540, "settings-window.png", { logo, settingsEntry }, { settingsCancel } });

        session = std::make_unique<ScreenshotSession> (juce::File::getCurrentWorkingDirectory().getChildFile (arguments[0]),
                                                       juce::File::getCurrentWorkingDirectory().getChildFile (arguments[1]),
                                                       shots,
                                                       [this] (int exitCode)
                                                       {
                                                           setApplicationReturnValue (exitCode);
                                                           quit();
                                                       });

        if (! session->start())
        {
            setApplicationReturnValue (1);
            quit();
        }
    }

    void shutdown() override
    {
        session = nullptr;
        scratchHome.deleteRecursively();
    }

private:
    std::unique_ptr<ScreenshotSession> session;
    juce::File scratchHome;
};

START_JUCE_APPLICATION (ScreenshotApplication)
