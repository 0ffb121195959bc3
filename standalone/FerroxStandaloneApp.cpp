// The Standalone application. It is JUCE's standalone filter app (same window, same Options menu, same settings
// file ~/.config/Ferrox Stomp.settings) with what a Linux desktop expects on top: it quits on SIGTERM and SIGINT as
// its close button does, opens JACK at first start when a JACK server runs, and its title says when no audio device
// is open.

#include "standalone/AudioDeviceStatusTitle.h"
#include "standalone/JackAtFirstStart.h"
#include "standalone/QuitSignalBridge.h"

#include <juce_audio_plugin_client/juce_audio_plugin_client.h>
#include <juce_audio_plugin_client/utility/juce_CreatePluginFilter.h>
#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_gui_extra/juce_gui_extra.h>

#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

/** JUCE's StandaloneFilterApp, kept as it is, plus the quit signals, the JACK choice and the device status title. */
class FerroxStandaloneApp final : public juce::JUCEApplication
{
public:
    FerroxStandaloneApp()
    {
        juce::PropertiesFile::Options options;
        options.applicationName = getApplicationName();
        options.filenameSuffix = ".settings";
        options.osxLibrarySubFolder = "Application Support";
        options.folderName = "~/.config";
        appProperties.setStorageParameters (options);
    }

    const juce::String getApplicationName() override { return juce::CharPointer_UTF8 (JucePlugin_Name); }
    const juce::String getApplicationVersion() override { return JucePlugin_VersionString; }
    bool moreThanOneInstanceAllowed() override { return true; }
    void anotherInstanceStarted (const juce::String&) override {}

    void initialise (const juce::String&) override
    {
        auto* settings = appProperties.getUserSettings();
        chooseJackWhenServerRuns (*settings);

        const auto background = juce::LookAndFeel::getDefaultLookAndFeel()
                                    .findColour (juce::ResizableWindow::backgroundColourId);
        mainWindow = std::make_unique<juce::StandaloneFilterWindow> (getApplicationName(), background, settings, false);

        deviceStatusTitle = std::make_unique<AudioDeviceStatusTitle> (*mainWindow,
                                                                      mainWindow->pluginHolder->deviceManager);
        mainWindow->setVisible (true);

        quitSignals = std::make_unique<QuitSignalBridge> ([this] { systemRequestedQuit(); });
    }

    void shutdown() override
    {
        quitSignals = nullptr;
        deviceStatusTitle = nullptr;
        mainWindow = nullptr;
        appProperties.saveIfNeeded();
    }

    /** The close button, a desktop's quit request and the quit signals all end here: save the plug-in's state, then
        quit once no modal dialog is left open (JUCE's standalone app does the same). */
    void systemRequestedQuit() override
    {
        if (mainWindow != nullptr)
            mainWindow->pluginHolder->savePluginState();

        if (juce::ModalComponentManager::getInstance()->cancelAllModalComponents())
        {
            juce::Timer::callAfterDelay (100, []
            {
                if (auto* app = juce::JUCEApplicationBase::getInstance())
                    app->systemRequestedQuit();
            });
        }
        else
        {
            quit();
        }
    }

private:
    juce::ApplicationProperties appProperties;
    std::unique_ptr<juce::StandaloneFilterWindow> mainWindow;
    std::unique_ptr<AudioDeviceStatusTitle> deviceStatusTitle;
    std::unique_ptr<QuitSignalBridge> quitSignals;
};

JUCE_CREATE_APPLICATION_DEFINE (FerroxStandaloneApp)
