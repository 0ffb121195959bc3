#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/**
    A caption of the editor (the bottom row's TYPE, GATE, IN, OUT, MIX).

    Unlike plain labels, whose font the window look picks by component name, this label is drawn in its own font,
    fitted into at most two lines. It paints through a private look that it never installs, so every other look
    query (colours, editors) still goes to the look it inherits.
*/
class KT_ResizableLabel : public juce::Label
{
public:
    /** Draws a label in its own font, at most two lines, squeezed horizontally when needed. */
    class KT_ResizableLabelLAF : public juce::LookAndFeel_V2
    {
    public:
        void drawLabel (juce::Graphics&, juce::Label&) override;
    };

    KT_ResizableLabel (const juce::String& componentName, const juce::String& text);
    ~KT_ResizableLabel() override;

    void paint (juce::Graphics&) override;

private:
    KT_ResizableLabelLAF look;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KT_ResizableLabel)
};
