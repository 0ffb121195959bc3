#pragma once

#include "editor/dialogs/pathSetting.h"

#include <juce_gui_basics/juce_gui_basics.h>

class KT_PluginSettings;

namespace quorvia
{
class KT_NativeDialogs;

/**
    The content of the settings window: the folder rows, the switches, Save and Cancel.

    The controls are filled from the settings once, when the editor is built. Save copies every row and switch
    into the settings, writes the settings file, closes the window and tells the user that the new settings take
    effect after a restart; Cancel only closes the window, leaving the controls as they are, so that a later Save
    still stores what was chosen. Rows can be hidden one by one; this product shows only the presets row.
*/
class SettingsGUI : public juce::Component,
                    public juce::Button::Listener
{
public:
    explicit SettingsGUI (KT_PluginSettings* settings);

    void paint (juce::Graphics&) override;
    void resized() override;
    void buttonClicked (juce::Button*) override;

    /** Shows or hides each row and the legacy switch as the show flags say. */
    void applyVisibility();

    /** The dialogs that the rows' folder choosers and the restart message go through. */
    void setDialogs (KT_NativeDialogs* dialogs);

    static const juce::String restartMessage;

    bool showSettingsPath = false;
    bool showPresetsPath = true;
    bool showSamplesPath = false;
    bool showIRPath = false;
    bool showLegacyToggle = false;

    KT_PluginSettings* const settings;

    juce::Label headingLabel;
    juce::Label noteLabel;
    pathSetting settingsPathRow { "Settings:" };
    pathSetting presetsPathRow { "Presets:" };
    pathSetting samplesPathRow { "Samples:" };
    pathSetting irPathRow { "IR:" };
    juce::TextButton saveButton { "Save" };
    juce::TextButton cancelButton { "Cancel" };
    juce::ToggleButton newsfeedToggle { "Disable Newsfeed" };
    juce::ToggleButton guiSizeToggle { "Save GUI Size" };
    juce::ToggleButton legacyToggle { "Use Legacy Parameters" };

private:
    void saveAndClose();
    void closeWindow();

    KT_NativeDialogs* dialogs = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SettingsGUI)
};
}
