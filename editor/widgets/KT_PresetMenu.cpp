#include "editor/widgets/KT_PresetMenu.h"

#include "editor/widgets/SelectorAccessibility.h"

namespace quorvia
{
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
}
