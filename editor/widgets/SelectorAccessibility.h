#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace quorvia
{
/**
    What a screen reader learns about one of the editor's selector boxes: its title (what it selects, such as
    "Circuit Type") and, as its value, the text of the selected item. JUCE's own combo box reports the selected
    text as its title, which would leave the box unnamed.
*/
std::unique_ptr<juce::AccessibilityHandler> createSelectorAccessibilityHandler (juce::ComboBox& box);
}
