#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace quorvia
{
/**
    The preset selector in the middle of the top bar. Like the other selector boxes it ignores the keyboard, so
    keys reach the host; it shows "Default" while no preset is selected.

    The preset list, its popup and the modified mark are the preset library's side of the editor.
*/
class KT_PresetMenu : public juce::ComboBox
{
public:
    KT_PresetMenu();

    bool keyPressed (const juce::KeyPress&) override;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KT_PresetMenu)
};
}
