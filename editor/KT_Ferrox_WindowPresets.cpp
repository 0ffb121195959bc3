// The canvas's side of the preset library: the preset box, previous and next, save, delete and revert.

#include "editor/KT_Ferrox_Window.h"

#include "plugin/PluginProcessor.h"
#include "state/KT_PluginSettings.h"
#include "state/PresetLibrary.h"

const juce::String KT_Ferrox_Window::revertTitle ("Reload preset");
const juce::String KT_Ferrox_Window::revertMessage ("Discard your changes and reload the preset as it was saved?");

namespace
{
    /** The folder that saving proposes, below the presets folder. */
    const juce::String userFolderName ("User");
}

juce::String KT_Ferrox_Window::presetsFolderPath() const
{
    return processor->settings != nullptr ? processor->settings->presetsPath : juce::String();
}

//==============================================================================
int KT_Ferrox_Window::previousPresetIndex (int n, int k)
{
    if (n < k)
        return 0;

    return k < 1 ? n - 1 : k - 1;
}

int KT_Ferrox_Window::nextPresetIndex (int n, int k)
{
    if (! (k + 1 < n))
        return 0;

    return k < -1 ? n - 1 : k + 1;
}

void KT_Ferrox_Window::selectPreviousPreset()
{
    const auto index = previousPresetIndex (presetMenu.presetPaths.size(), presetMenu.currentIndex);

    if (index >= 0)
        presetMenu.selectPreset (index);
}

void KT_Ferrox_Window::selectNextPreset()
{
    const auto index = nextPresetIndex (presetMenu.presetPaths.size(), presetMenu.currentIndex);

    if (index >= 0)
        presetMenu.selectPreset (index);
}

//==============================================================================
void KT_Ferrox_Window::presetBoxChanged()
{
    // The box announces every new text, the modified mark included; only a different preset is loaded, so that
    // choosing the preset already loaded keeps the changes made to it.
    if (static_cast<float> (presetMenu.currentIndex) == processor->currentPresetIndex)
        return;

    processor->loadPresetFile (presetMenu.getPresetPath (presetMenu.currentIndex));
    currentPresetName = processor->presetName;
    processor->currentPresetIndex = static_cast<float> (presetMenu.currentIndex);
}

void KT_Ferrox_Window::showCurrentPreset()
{
    const auto wanted = processor->currentPresetIndex == 0.0f && processor->presetName.isEmpty()
                            ? PresetLibrary::initPresetName
                            : processor->presetName;
    currentPresetName = wanted;

    auto index = presetMenu.presetNames.indexOf (wanted);

    // A preset that is not (or no longer) in the folder leaves the list's second entry selected.
    if (index < 0)
        index = 1;

    processor->currentPresetIndex = static_cast<float> (index);
    presetMenu.selectPreset (index);

    presetMenu.setPresetModified (processor->settings != nullptr && processor->settings->presetModified);
}

void KT_Ferrox_Window::revertPreset()
{
    dialogs->askOkCancel (juce::MessageBoxIconType::QuestionIcon, revertTitle, revertMessage,
                          [safeThis = juce::Component::SafePointer<KT_Ferrox_Window> (this)] (bool confirmed)
    {
        if (safeThis == nullptr || ! confirmed)
            return;

        auto& canvas = *safeThis;
        canvas.processor->loadPresetFile (canvas.presetMenu.getPresetPath (canvas.presetMenu.currentIndex));

        if (canvas.processor->settings != nullptr)
            canvas.processor->settings->presetModified = false;

        canvas.presetMenu.setPresetModified (false);
    });
}

//==============================================================================
void KT_Ferrox_Window::savePreset()
{
    const auto currentFileName = juce::File::isAbsolutePath (presetMenu.getPresetPath (presetMenu.currentIndex))
                                     ? juce::File (presetMenu.getPresetPath (presetMenu.currentIndex)).getFileName()
                                     : juce::String();
    const auto presetsFolder = presetsFolderPath();
    const auto proposed = juce::File::isAbsolutePath (presetsFolder)
                              ? juce::File (presetsFolder).getChildFile (userFolderName).getChildFile (currentFileName)
                              : juce::File();

    dialogs->chooseFileToSave ("Save Preset", proposed, "*" + PresetLibrary::fileExtension,
                               [safeThis = juce::Component::SafePointer<KT_Ferrox_Window> (this)] (const juce::File& chosen)
    {
        if (safeThis != nullptr && chosen != juce::File())
            safeThis->savePresetTo (chosen);
    });
}

void KT_Ferrox_Window::savePresetTo (juce::File file)
{
    // A name typed without the extension still becomes a preset the menu lists.
    if (! file.hasFileExtension (PresetLibrary::fileExtension))
        file = file.getSiblingFile (file.getFileName() + PresetLibrary::fileExtension);

    const auto previousName = processor->presetName;
    const auto result = PresetLibrary::writePresetFile (*processor, file);

    if (result.failed())
    {
        // Nothing was saved: the preset in use and the selection stay as they were, and the user is told.
        processor->presetName = previousName;
        dialogs->showMessage (juce::MessageBoxIconType::WarningIcon, "Preset not saved", result.getErrorMessage(), {});
        return;
    }

    if (processor->settings != nullptr)
        processor->settings->presetModified = false;

    presetMenu.presetModifiedMark = false;
    presetMenu.rescanPresets (presetsFolderPath());

    // A file saved outside the presets folder is not in the list; the list's second entry is selected then.
    auto index = presetMenu.presetNames.indexOf (file.getFileNameWithoutExtension());

    if (index < 0)
        index = 1;

    presetMenu.selectPreset (index);
}

//==============================================================================
void KT_Ferrox_Window::deletePreset (const juce::File& presetFile)
{
    if (presetFile == juce::File())
        return;

    if (PresetLibrary::isProtectedFromDeletion (presetFile))
    {
        dialogs->showMessage (juce::MessageBoxIconType::WarningIcon, "FORBIDDEN", "Init preset cannot be deleted.", {});
        return;
    }

    dialogs->askOkCancel (juce::MessageBoxIconType::NoIcon, "Delete preset",
                          "Do you want to permanently delete " + presetFile.getFileNameWithoutExtension() + "?",
                          [safeThis = juce::Component::SafePointer<KT_Ferrox_Window> (this), presetFile] (bool confirmed)
    {
        if (safeThis == nullptr || ! confirmed)
            return;

        if (PresetLibrary::deletePresetFile (presetFile) != PresetLibrary::DeleteOutcome::deleted)
            return;

        auto& menu = safeThis->presetMenu;
        menu.rescanPresets (safeThis->presetsFolderPath());

        const auto index = previousPresetIndex (menu.presetPaths.size(), menu.currentIndex);

        if (index >= 0)
            menu.selectPreset (index);
    });
}
