#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace quorvia
{
/**
    The preset selector in the middle of the top bar. Its popup lists the preset folder tree as it is on disk at
    the moment it opens: a sub-menu per folder, an item per ".aup" file, then "Open presets folder". It holds no
    combo-box items of its own; the chosen preset shows as the box's text, followed by "*" while the sound has
    been changed since the preset was loaded.

    Index i of presetPaths and presetNames is the same preset, and its popup item ID is i + 1. Choosing an item
    sets currentIndex and the text with an asynchronous change message; the editor loads the preset from that.
    Like the other selector boxes it ignores the keyboard, so keys reach the host.
*/
class KT_PresetMenu : public juce::ComboBox
{
public:
    KT_PresetMenu();

    void showPopup() override;
    bool keyPressed (const juce::KeyPress&) override;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    /** Empties both lists and fills them, in menu order, from the tree below rootFolder. */
    void rescanPresets (const juce::String& rootFolder);

    /** Adds one folder of the tree to a menu (sub-menus for folders, items for presets), numbering items from
        itemCounter and rewriting the lists from there. */
    void addPresetItems (juce::PopupMenu& menu, const juce::String& folder);

    /** Reads the tree from disk into the lists and returns the popup it gives: the tree, a separator and
        "Open presets folder". */
    juce::PopupMenu createPopupMenu();

    /** Shows the current preset's name, followed by "*" when modified is set. */
    void setPresetModified (bool modified);

    /** The name at an index of the lists, or an empty name outside them. */
    juce::String getPresetName (int index) const;

    /** The path at an index of the lists, or an empty path outside them. */
    juce::String getPresetPath (int index) const;

    /** Sets currentIndex and shows that preset's name, telling the listeners asynchronously. */
    void selectPreset (int index);

    /** The popup's result handling: an item selects its preset, -1 reveals the presets folder, 0 does nothing. */
    void handlePopupResult (int result);

    /** Called with the presets folder when the user asks to see it. */
    std::function<void (const juce::File&)> onRevealFolder;

    int currentIndex = 1;
    juce::String presetRootFolder;
    int itemCounter = 0;
    juce::StringArray presetPaths;
    juce::StringArray presetNames;
    bool presetModifiedMark = false;
    int maximumColumns = 1;
    bool opensUpwards = false;
    juce::Component* popupTarget = this;

    static constexpr int revealFolderItemId = -1;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KT_PresetMenu)
};
}
