#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace quorvia
{
/**
    A small rotary control of the bottom row (gate, input gain, output gain, mix): a coloured disc whose inner dot
    grows from nothing at the minimum to the whole disc at the maximum.

    While its value display is on, the caption under it shows the parameter's value text instead of its name. The
    display comes on after the pointer has rested on the knob for 300 ms, or at once when the canvas reports a
    change or a drag; it goes off when the pointer leaves, or at the next 300 ms tick with no button held on it.
*/
class KT_ColorKnob : public juce::Slider,
                     private juce::Timer
{
public:
    /** Draws the disc and its growing dot, and the menus and bubbles of the knob in the window's style. */
    class KT_ColorKnobLAF : public juce::LookAndFeel_V3
    {
    public:
        KT_ColorKnobLAF();

        void fillTextEditorBackground (juce::Graphics&, int width, int height, juce::TextEditor&) override;
        void drawTextEditorOutline (juce::Graphics&, int width, int height, juce::TextEditor&) override;
        void drawBubble (juce::Graphics&, juce::BubbleComponent&, const juce::Point<float>& tip,
                         const juce::Rectangle<float>& body) override;
        void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
        void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                                bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                                const juce::String& shortcutKeyText, const juce::Drawable* icon,
                                const juce::Colour* textColour) override;
        juce::Font getPopupMenuFont() override;
        void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                               float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;
        juce::Font getSliderPopupFont (juce::Slider&) override;
        int getSliderPopupPlacement (juce::Slider&) override;

        /** Only the disc-and-dot style (0) exists. */
        int knobStyle = 0;
    };

    /** Period after which a resting pointer shows the value, and after which a reported change hides it. */
    static constexpr int valueDisplayMilliseconds = 300;

    KT_ColorKnob (juce::Colour backgroundColour, juce::Colour fillColour, juce::AudioProcessorParameter* parameter);
    ~KT_ColorKnob() override;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;

    double getValueFromText (const juce::String& text) override;
    juce::String getTextFromValue (double value) override;

    /** Called by the canvas when the value changed or a drag started: shows the value and restarts the timer. */
    void showValueForAWhile();

    /** True while the caption should show the value text. */
    bool isShowingValue() const noexcept { return valueDisplay; }

    juce::AudioProcessorParameter* getParameter() const noexcept { return parameter; }

    /** Runs one tick of the value display timer (the timer calls it every 300 ms while it runs). */
    void timerCallback() override;

    using juce::Timer::isTimerRunning;

private:
    bool valueDisplay = false;
    bool hovering = false;
    KT_ColorKnobLAF look;
    juce::AudioProcessorParameter* const parameter;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KT_ColorKnob)
};
}
