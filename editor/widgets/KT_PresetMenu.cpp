#include "editor/widgets/KT_PresetMenu.h"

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
}
