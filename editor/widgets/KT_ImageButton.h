#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace quorvia
{
/**
    A picture button: the pedal's footswitch, drawn up or pressed down. It behaves as a plain image button (the
    click counts on release inside it, for any mouse button) except that the mouse wheel does nothing over it and
    is not passed on, so scrolling over the pedal never moves what lies behind it.
*/
class KT_ImageButton : public juce::ImageButton,
                       public juce::KeyListener
{
public:
    KT_ImageButton();

    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;

    using juce::ImageButton::keyPressed;
    bool keyPressed (const juce::KeyPress&, juce::Component*) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KT_ImageButton)
};
}
