#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace quorvia
{
/**
    The small bubble above a pedal knob that shows its parameter's value text while the pointer is over the knob
    or the knob is being moved. It is drawn by the look of its owner (a rounded box without arrow) and sized to
    its text.
*/
class KnobValueBubble : public juce::BubbleComponent
{
public:
    KnobValueBubble (juce::Component& owner, const juce::Font& font);

    void setText (const juce::String& newText);
    const juce::String& getText() const noexcept { return text; }
    const juce::Font& getFont() const noexcept { return font; }

    void getContentSize (int& width, int& height) override;
    void paintContent (juce::Graphics&, int width, int height) override;

private:
    juce::Component& owner;
    juce::Font font;
    juce::String text;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KnobValueBubble)
};
}
