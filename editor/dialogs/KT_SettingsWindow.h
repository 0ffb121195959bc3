#pragma once

#include "editor/dialogs/SettingsGUI.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class KT_PluginSettings;

namespace quorvia
{
/** The settings window's top-level window. Its close button only hides it, exactly like Cancel. It has a window on
    the desktop only while it is shown. */
class KT_SettingsDocumentWindow : public juce::DocumentWindow
{
public:
    KT_SettingsDocumentWindow();

    void closeButtonPressed() override;
    void visibilityChanged() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KT_SettingsDocumentWindow)
};

/**
    The settings window: a small top-level window titled "Settings" over the editor, in which the user changes
    the presets folder and the "Disable Newsfeed" and "Save GUI Size" switches. The editor builds it hidden with
    itself and the logo menu shows it; it closes with the editor.
*/
class KT_SettingsWindow
{
public:
    KT_SettingsWindow (juce::Component* ownerComponent, KT_PluginSettings* settings);
    ~KT_SettingsWindow();

    /** Shows the window above other windows, centred on the editor. The controls keep whatever they held. */
    void show();

    juce::Component* const ownerComponent;
    std::unique_ptr<KT_SettingsDocumentWindow> documentWindow;
    SettingsGUI settingsContent;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KT_SettingsWindow)
};
}
