#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class FerroxAudioProcessor;
class KT_PluginSettings;

/**
    The file side of the preset library: finding and loading the INIT preset, scanning the preset folder tree
    into the order the preset menu shows, and writing and deleting preset files.

    A preset is a ".aup" file holding a "Ferrox_Preset" document; its name is the file name without extension.
    Presets live anywhere below the settings' presets folder, in sub-folders to any depth. Everything here runs
    on the message thread.
*/
namespace PresetLibrary
{
    /** The extension of every preset file. */
    extern const juce::String fileExtension;

    /** The name (file name without extension) of the preset loaded when an instance is created. */
    extern const juce::String initPresetName;

    /** A preset whose file name contains this text may not be deleted. */
    extern const juce::String undeletableMarker;

    //==============================================================================
    /** Looks for the INIT preset in the folders directly inside presetsFolder, in directory-listing order, and
        returns the first ".aup" file named exactly initPresetName, or an invalid File when there is none. */
    juce::File findInitPreset (const juce::File& presetsFolder);

    /** The INIT search of a new instance: when an INIT preset exists below settings.presetsPath, stores its path
        in settings.initPresetPath, clears the processor's preset name and loads the file. Returns true when one
        was found. */
    bool loadInitPreset (FerroxAudioProcessor& processor, KT_PluginSettings& settings);

    //==============================================================================
    /** The entries directly inside a folder in menu order: files and folders interleaved, by natural order of
        their full paths, ignoring case (so "9" comes before "10"). Hidden entries are left out. */
    juce::Array<juce::File> listInMenuOrder (const juce::File& folder);

    /** Adds one folder of the preset tree to a menu: a sub-menu per folder (recursively) and an item per ".aup"
        file, other files skipped. Item IDs are itemCounter + 1 at the time each item is added; the item at
        currentIndex is ticked. The name and full path of the preset with index i are stored at names[i] and
        paths[i], replacing an existing entry or appending. */
    void addPresetItems (juce::PopupMenu& menu,
                         const juce::File& folder,
                         int& itemCounter,
                         int currentIndex,
                         juce::StringArray& names,
                         juce::StringArray& paths);

    /** Empties both lists and fills them, in menu order, from the tree below rootFolder. */
    void rescanPresets (const juce::File& rootFolder, juce::StringArray& names, juce::StringArray& paths);

    //==============================================================================
    /** Saves the processor's current state as a preset file: sets the processor's preset name from the file
        name, writes the document without the host-only attributes (editor size, HQ), and replaces any existing
        file. Creates the parent folder when it is missing. Returns a failure naming the file when it could not
        be written, so that the user can be told. */
    juce::Result writePresetFile (FerroxAudioProcessor& processor, const juce::File& file);

    enum class DeleteOutcome
    {
        deleted,
        refusedInitPreset,   ///< the editor shows "FORBIDDEN" / "Init preset cannot be deleted."
        failed
    };

    /** True when the file name (with extension) contains undeletableMarker. */
    bool isProtectedFromDeletion (const juce::File& presetFile);

    /** Deletes a preset file permanently, unless it is protected. */
    DeleteOutcome deletePresetFile (const juce::File& presetFile);
}
