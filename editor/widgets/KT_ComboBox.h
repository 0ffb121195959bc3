#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace quorvia
{
/**
    The editor's selector box (circuit type, logo menu). It looks entirely like the window look draws it; what it
    adds is that it ignores the keyboard: arrow and return keys never change the selection or open the box, they
    travel on to the host, which may use them for its own shortcuts.
*/
class KT_ComboBox : public juce::ComboBox
{
public:
    KT_ComboBox() = default;

    bool keyPressed (const juce::KeyPress&) override;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KT_ComboBox)
};
}
