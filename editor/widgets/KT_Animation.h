#pragma once

#include "editor/widgets/FilmStrip.h"

#include <juce_gui_basics/juce_gui_basics.h>

/**
    An indicator drawn from a film strip: the pedal's power LED. It is a slider only so that it can hold a value;
    the editor's refresh sets that value and the mouse cannot change it (clicks, drags and the wheel do nothing,
    and the wheel is not passed on to what lies behind).
*/
class KT_Animation : public juce::Slider,
                     public juce::KeyListener
{
public:
    KT_Animation (const juce::Image& filmStrip, int numFrames, bool framesSideBySide);

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void paint (juce::Graphics&) override;

    using juce::Slider::keyPressed;
    bool keyPressed (const juce::KeyPress&, juce::Component*) override;

    /** The frame shown for the current value. */
    int getFrameIndex();

private:
    quorvia::FilmStrip strip;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KT_Animation)
};
