/*
 * Declines every key press so that keys travel on to the host, and hands accessibility to the
 * shared selector handler.
 */
#include "editor/widgets/KT_ComboBox.h"

#include "editor/widgets/SelectorAccessibility.h"

namespace quorvia
{
bool KT_ComboBox::keyPressed (const juce::KeyPress&)
{
    return false;
}

std::unique_ptr<juce::AccessibilityHandler> KT_ComboBox::createAccessibilityHandler()
{
    return createSelectorAccessibilityHandler (*this);
}
}
