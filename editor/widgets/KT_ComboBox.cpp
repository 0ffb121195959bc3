#include "editor/widgets/KT_ComboBox.h"

namespace quorvia
{
bool KT_ComboBox::keyPressed (const juce::KeyPress&)
{
    return false;
}
}
