/*
 * Builds the settings content from the plug-in settings: each folder row and switch starts from
 * its stored value, and Save and Cancel clicks go to buttonClicked. Until setDialogs is called,
 * the rows' folder choosers and the restart message are skipped. Save copies every control back,
 * writes the file through saveSettings and hides the parent window. Cancel only hides it.
 */
#include "editor/dialogs/SettingsGUI.h"

#include "editor/dialogs/KT_NativeDialogs.h"
#include "state/KT_PluginSettings.h"

namespace quorvia
{
const juce::String SettingsGUI::restartMessage ("Please, restart your DAW to apply the new saved settings.");

namespace
{
    const juce::Colour white (0xffffffff);
}

// A null settings pointer is allowed: every row then starts empty and every switch off, and Save
// only closes the window and shows the message.
SettingsGUI::SettingsGUI (KT_PluginSettings* pluginSettings)
    : settings (pluginSettings)
{
    addAndMakeVisible (headingLabel);
    headingLabel.setText ("PATHS", juce::dontSendNotification);
    headingLabel.setFont (juce::Font (12.0f, juce::Font::bold));
    headingLabel.setJustificationType (juce::Justification::centred);
    headingLabel.setColour (juce::Label::textColourId, white);

    addAndMakeVisible (noteLabel);
    noteLabel.setName ("noteLabel");
    noteLabel.setText ("(Please restart the plugin after saving)", juce::dontSendNotification);
    noteLabel.setFont (juce::Font (10.0f, juce::Font::italic));
    noteLabel.setJustificationType (juce::Justification::centred);
    noteLabel.setColour (juce::Label::textColourId, white);

    // Each row is paired with its stored path, so one loop can add and fill all four.
    const std::pair<pathSetting*, juce::String> rows[] = {
        { &settingsPathRow, settings != nullptr ? settings->settingsPath : juce::String() },
        { &presetsPathRow, settings != nullptr ? settings->presetsPath : juce::String() },
        { &samplesPathRow, settings != nullptr ? settings->samplesPath : juce::String() },
        { &irPathRow, settings != nullptr ? settings->irFilesPath : juce::String() },
    };

    for (const auto& [row, path] : rows)
    {
        addAndMakeVisible (*row);
        row->setPath (path);
    }

    const std::pair<juce::ToggleButton*, bool> toggles[] = {
        { &newsfeedToggle, settings != nullptr && settings->newsfeedDisabled },
        { &guiSizeToggle, settings != nullptr && settings->guiSizeSaved },
        { &legacyToggle, settings != nullptr && settings->usingLegacyParameters },
    };

    for (const auto& [toggle, state] : toggles)
    {
        addAndMakeVisible (*toggle);
        // A click flips the state directly. The state is read only when Save runs, so no listener
        // is attached to the switches.
        toggle->setClickingTogglesState (true);
        // dontSendNotification keeps the initial fill from acting like a user click.
        toggle->setToggleState (state, juce::dontSendNotification);
    }

    for (auto* button : { &saveButton, &cancelButton })
    {
        addAndMakeVisible (*button);
        // Both buttons report to buttonClicked, which tells them apart by address.
        button->addListener (this);
    }

    saveButton.setName ("saveButton");
    cancelButton.setName ("cancelButton");

    // Keeps the current position and sets the 400 by 300 size that KT_SettingsWindow::show centres
    // the window around.
    setBounds (getX(), getY(), 400, 300);

    // The window is a desktop window of its own: it is drawn in the toolkit's default look, not the pedal's.
    setLookAndFeel (nullptr);
}

void SettingsGUI::setDialogs (KT_NativeDialogs* newDialogs)
{
    // Every row gets the pointer, hidden ones included, so a row shown later can still open a
    // chooser.
    dialogs = newDialogs;

    for (auto* row : { &settingsPathRow, &presetsPathRow, &samplesPathRow, &irPathRow })
        row->dialogs = newDialogs;
}

// Only visibility changes here. resized places hidden rows too, so showing one later needs no new
// layout.
void SettingsGUI::applyVisibility()
{
    settingsPathRow.setVisible (showSettingsPath);
    presetsPathRow.setVisible (showPresetsPath);
    samplesPathRow.setVisible (showSamplesPath);
    irPathRow.setVisible (showIRPath);
    legacyToggle.setVisible (showLegacyToggle);
}

void SettingsGUI::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff393a3c));
}

void SettingsGUI::resized()
{
    const auto w = getWidth();

    headingLabel.setBounds (0, 10, w, 15);
    noteLabel.setBounds (0, 25, w, 15);
    // Rows keep the 400 by 30 size set in pathSetting, so only their top-left corner is placed
    // here.
    settingsPathRow.setTopLeftPosition (0, 50);
    presetsPathRow.setTopLeftPosition (0, 80);
    samplesPathRow.setTopLeftPosition (0, 140);
    irPathRow.setTopLeftPosition (0, 170);
    legacyToggle.setBounds (10, 190, 200, 20);
    newsfeedToggle.setBounds (10, 220, 200, 20);
    // The GUI-size switch shares the newsfeed switch's line and starts at half the width, which is
    // 200 for the 400-wide content.
    guiSizeToggle.setBounds (w / 2, newsfeedToggle.getY(), 150, 20);
    saveButton.setBounds (110, 260, 80, 24);
    // Save spans 110 to 190. Cancel starts 90 to the right of Save's left edge, so it spans 200 to
    // 280, leaving a 10-unit gap.
    cancelButton.setBounds (saveButton.getX() + 90, 260, 80, 24);
}

void SettingsGUI::buttonClicked (juce::Button* button)
{
    // Any other button is ignored; the rows' browse buttons report to their own rows, not here.
    if (button == &saveButton)
        saveAndClose();
    else if (button == &cancelButton)
        closeWindow();
}

void SettingsGUI::saveAndClose()
{
    if (settings != nullptr)
    {
        // Hidden rows are copied too: they still hold the values read when the editor was built.
        settings->settingsPath = settingsPathRow.currentPath;
        settings->presetsPath = presetsPathRow.currentPath;
        settings->samplesPath = samplesPathRow.currentPath;
        settings->irFilesPath = irPathRow.currentPath;

        settings->newsfeedDisabled = newsfeedToggle.getToggleState();
        settings->usingLegacyParameters = legacyToggle.getToggleState();
        settings->guiSizeSaved = guiSizeToggle.getToggleState();

        // The file is written only after every field has been assigned, so it receives the
        // complete new set.
        settings->saveSettings();
    }

    closeWindow();

    // Folders are read when an instance starts, so the user is told in every case, even when the file could
    // not be written.
    if (dialogs != nullptr)
        dialogs->showMessage (juce::MessageBoxIconType::NoIcon, "Ferrox Stomp", restartMessage, {});
}

void SettingsGUI::closeWindow()
{
    // When shown through KT_SettingsWindow::show, the parent is the document window, whose
    // visibilityChanged then takes it off the desktop. With no parent, nothing happens.
    if (auto* window = getParentComponent())
        window->setVisible (false);
}
}
