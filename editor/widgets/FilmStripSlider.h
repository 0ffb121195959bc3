#pragma once

#include "editor/widgets/FilmStrip.h"
#include "editor/widgets/KnobValueBubble.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace quorvia
{
/**
    What the pedal's large knobs have in common: a rotary slider on the normalised range of one parameter, drawn
    as one frame of a 128-frame film strip, with a value bubble that follows the value while the knob's 100 ms
    timer runs. The level and tone knobs (FilmStripKnob) and the drive knob (KT_DriveKnob) add their own mouse
    rules and menus.
*/
class FilmStripSlider : public juce::Slider,
                        public juce::KeyListener,
                        public juce::Timer
{
public:
    static constexpr int knobFrameCount = 128;

    FilmStripSlider (const juce::Image& filmStrip, juce::AudioProcessorParameter* parameter);
    ~FilmStripSlider() override;

    /** Creates the value bubble as a hidden child of bubbleParent (or on the desktop when there is none), in the
        knob's current look; call it once the knob has its look. */
    void setUpValueBubble (juce::Component* bubbleParent);

    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void paint (juce::Graphics&) override;
    double getValueFromText (const juce::String& text) override;
    juce::String getTextFromValue (double value) override;

    using juce::Slider::keyPressed;
    bool keyPressed (const juce::KeyPress&, juce::Component*) override;

    void timerCallback() override;

    /** The frame of the strip shown for the current value. */
    int getFrameIndex();

    juce::AudioProcessorParameter* getBoundParameter() const noexcept { return boundParameter; }
    int getParameterIndex() const noexcept { return parameterIndex; }
    KnobValueBubble* getValueBubble() const noexcept { return valueBubble.get(); }

protected:
    /** Makes the bubble of the derived knob's own class. */
    virtual std::unique_ptr<KnobValueBubble> createValueBubble (const juce::Font& font) = 0;

    /** The bubble may appear when it exists and is not already being kept up to date by the timer. */
    bool bubbleMayShow() const;

    /** Sets the bubble's text from the current value (when asked), points it at the knob and repaints it. */
    void updateBubble (bool refreshText);

    /** Shows the bubble and (re)starts the 100 ms refresh. */
    void showBubble();

    /** Hides the bubble and stops its refresh. */
    void hideBubble();

    std::unique_ptr<KnobValueBubble> valueBubble;
    juce::Component* bubbleParent = nullptr;
    bool bubbleEnabled = false;
    int parameterIndex = -1;
    FilmStrip strip;

private:
    juce::AudioProcessorParameter* const boundParameter;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FilmStripSlider)
};
}
