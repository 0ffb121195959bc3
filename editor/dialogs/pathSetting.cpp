/*
 * Lays out one folder row and turns a click on its browse button into a folder chooser through the
 * dialogs pointer. The chosen folder lands in currentPath and the read-only field, and SettingsGUI
 * reads currentPath when Save runs.
 */
#include "editor/dialogs/pathSetting.h"

#include "editor/dialogs/KT_NativeDialogs.h"

namespace quorvia
{
pathSetting::pathSetting (const juce::String& caption)
{
    nameLabel.setText (caption, juce::dontSendNotification);
    nameLabel.setFont (juce::Font (15.0f, juce::Font::bold));
    nameLabel.setJustificationType (juce::Justification::centredLeft);
    nameLabel.setColour (juce::Label::textColourId, juce::Colour (0xffffffff));
    nameLabel.setColour (juce::Label::backgroundColourId, juce::Colour (0x00000000));
    nameLabel.setEditable (false);
    addAndMakeVisible (nameLabel);

    pathEditor.setMultiLine (false);
    pathEditor.setReadOnly (true);
    pathEditor.setTitle (caption);
    addAndMakeVisible (pathEditor);

    // The button's accessible title is the caption without its colon: "Presets:" gives "Choose
    // Presets folder".
    browseButton.setTitle ("Choose " + caption.upToLastOccurrenceOf (":", false, false) + " folder");
    browseButton.addListener (this);
    addAndMakeVisible (browseButton);

    setSize (400, 30);
}

void pathSetting::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff393a3c));
}

void pathSetting::resized()
{
    nameLabel.setBounds (8, 8, 64, 24);
    pathEditor.setBounds (80, 8, 240, 24);
    browseButton.setBounds (336, 8, 31, 24);
}

void pathSetting::setPath (const juce::String& path)
{
    // The path is stored exactly as given, without the trailing slash that folderChosen adds.
    pathEditor.setText (path, true);
    currentPath = path;
}

void pathSetting::buttonClicked (juce::Button* button)
{
    if (button != &browseButton || dialogs == nullptr)
        return;

    // The chooser may answer after the row has been deleted, so the callback holds a SafePointer
    // and drops the answer once the row is gone.
    dialogs->chooseFolder ("Select new path...", [safeThis = juce::Component::SafePointer<pathSetting> (this)] (const juce::File& folder)
    {
        if (safeThis != nullptr)
            safeThis->folderChosen (folder);
    });
}

void pathSetting::folderChosen (const juce::File& folder)
{
    // A dismissed chooser answers with no folder and changes nothing. The settings keep folder paths with a
    // trailing forward slash on every system.
    if (folder == juce::File())
        return;

    // For example, a chosen folder /data/Presets is kept as /data/Presets/.
    currentPath = folder.getFullPathName() + "/";
    pathEditor.setText (currentPath, true);
}
}
