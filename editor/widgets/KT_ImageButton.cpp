/*
 * Image button with an empty name whose wheel handler does nothing and whose key listener claims
 * no key.
 */
#include "editor/widgets/KT_ImageButton.h"

namespace quorvia
{
KT_ImageButton::KT_ImageButton()
    : juce::ImageButton (juce::String())
{
}

void KT_ImageButton::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&)
{
}

bool KT_ImageButton::keyPressed (const juce::KeyPress&, juce::Component*)
{
    return false;
}
}
