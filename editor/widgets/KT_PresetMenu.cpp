/*
 * Builds the preset popup on demand by walking the preset folder through PresetLibrary, which
 * numbers items with itemCounter and rewrites the parallel name and path lists as it goes.
 * rescanPresets runs the same walk into a throwaway menu only to refresh the lists, while
 * showPopup rebuilds both the menu and the lists each time it opens. A chosen item ID maps back to
 * list index ID - 1, which selectPreset stores in currentIndex and shows as the box text.
 */
#include "editor/widgets/KT_PresetMenu.h"

#include "editor/widgets/SelectorAccessibility.h"
#include "state/PresetLibrary.h"

namespace quorvia
{
namespace
{
    constexpr int popupItemHeight = 40;
}

KT_PresetMenu::KT_PresetMenu()
{
    setTextWhenNothingSelected ("Default");
}

bool KT_PresetMenu::keyPressed (const juce::KeyPress&)
{
    return false;
}

std::unique_ptr<juce::AccessibilityHandler> KT_PresetMenu::createAccessibilityHandler()
{
    return createSelectorAccessibilityHandler (*this);
}

void KT_PresetMenu::rescanPresets (const juce::String& rootFolder)
{
    presetRootFolder = rootFolder;
    presetNames.clear();
    presetPaths.clear();

    // The walk needs a menu to fill; this one is discarded and only the lists are kept.
    juce::PopupMenu scratch;
    // Resetting the counter before each walk restarts the numbering from the start of the lists,
    // so item IDs stay in step with list positions.
    itemCounter = 0;
    addPresetItems (scratch, presetRootFolder);
}

void KT_PresetMenu::addPresetItems (juce::PopupMenu& menu, const juce::String& folder)
{
    // A relative path would name a folder below whatever the host's working directory happens to be.
    if (! juce::File::isAbsolutePath (folder))
        return;

    PresetLibrary::addPresetItems (menu, juce::File (folder), itemCounter, currentIndex, presetNames, presetPaths);
}

juce::String KT_PresetMenu::getPresetName (int index) const
{
    // isPositiveAndBelow also rejects negative indices, so -1 or an index past the end gives an
    // empty name.
    return juce::isPositiveAndBelow (index, presetNames.size()) ? presetNames[index] : juce::String();
}

juce::String KT_PresetMenu::getPresetPath (int index) const
{
    return juce::isPositiveAndBelow (index, presetPaths.size()) ? presetPaths[index] : juce::String();
}

void KT_PresetMenu::setPresetModified (bool modified)
{
    presetModifiedMark = modified;
    // With currentIndex 2 and modified set, the text becomes the third name plus "*". An
    // out-of-range index shows just "*".
    setText (getPresetName (currentIndex) + (modified ? "*" : ""), juce::sendNotificationAsync);
}

void KT_PresetMenu::selectPreset (int index)
{
    currentIndex = index;
    setText (getPresetName (index), juce::sendNotificationAsync);
}

juce::PopupMenu KT_PresetMenu::createPopupMenu()
{
    juce::PopupMenu menu;
    menu.setLookAndFeel (&getLookAndFeel());

    itemCounter = 0;
    addPresetItems (menu, presetRootFolder);
    menu.addSeparator();
    menu.addItem (revealFolderItemId, "Open presets folder");
    return menu;
}

void KT_PresetMenu::showPopup()
{
    // The disk is read each time, so presets added outside the plug-in show up without a rescan.
    auto menu = createPopupMenu();

    // The popup is at least as wide as the box and can be anchored to another component through
    // popupTarget. The public fields set its columns and direction.
    const auto options = juce::PopupMenu::Options()
                             .withTargetComponent (popupTarget)
                             .withMinimumWidth (getWidth())
                             .withMaximumNumColumns (maximumColumns)
                             .withStandardItemHeight (popupItemHeight)
                             .withPreferredPopupDirection (opensUpwards ? juce::PopupMenu::Options::PopupDirection::upwards
                                                                        : juce::PopupMenu::Options::PopupDirection::downwards);

    menu.showMenuAsync (options, [safeThis = juce::Component::SafePointer<KT_PresetMenu> (this)] (int result)
    {
        if (safeThis != nullptr)
            safeThis->handlePopupResult (result);
    });
}

void KT_PresetMenu::handlePopupResult (int result)
{
    // The box no longer shows its popup as open.
    hidePopup();
    repaint();

    // Preset IDs start at 1, so result 1 selects index 0. Result 0 means the menu was dismissed
    // and falls through both branches.
    if (result > 0)
    {
        selectPreset (result - 1);
    }
    else if (result == revealFolderItemId)
    {
        // The folder is revealed only when a handler is set and the stored root is absolute, the
        // same path check addPresetItems makes.
        if (onRevealFolder != nullptr && juce::File::isAbsolutePath (presetRootFolder))
            onRevealFolder (juce::File (presetRootFolder));
    }
}
}
