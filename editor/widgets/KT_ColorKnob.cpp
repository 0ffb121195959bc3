/*
 * Implements the small coloured disc knob and its look. The look forwards menu, bubble and text
 * box drawing to the shared drawing routines and draws the disc itself. The knob runs a
 * hover-and-timer state machine that decides when its value shows: mouseEnter starts the timer,
 * and timerCallback turns the display on once the pointer has rested, or off after a reported
 * change once no button is held. mouseExit turns the display off at once. Each knob owns its look
 * instance, so the colours set in its constructor affect only that knob.
 */
#include "editor/widgets/KT_ColorKnob.h"

#include "editor/lookandfeel/SharedLookDrawing.h"

#include <cmath>

namespace quorvia
{
KT_ColorKnob::KT_ColorKnobLAF::KT_ColorKnobLAF()
{
    // Both disc colours here are only defaults; the knob's constructor overwrites them with its
    // own pair.
    setColour (juce::Slider::backgroundColourId, juce::Colour (0x00000000));
    setColour (juce::Slider::rotarySliderFillColourId, juce::Colour (0xff0000ff));
    setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0x00000000));
    setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0xd92b302c));
    setColour (juce::PopupMenu::textColourId, juce::Colour (0xffe8e0cb));
    setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (0xffe8e0cb));
    setColour (juce::PopupMenu::highlightedTextColourId, juce::Colour (0xd92b302c));
    setColour (juce::BubbleComponent::backgroundColourId, juce::Colour (0xd525251d));
    setColour (juce::BubbleComponent::outlineColourId, juce::Colour (0xd5eeece7));
    setColour (juce::TooltipWindow::textColourId, juce::Colour (0xd5eeece7));
    setColour (juce::TextEditor::highlightColourId, juce::Colour (0xffdedddd));
    setColour (juce::TextEditor::outlineColourId, juce::Colour (0xff313030));
    setColour (juce::CaretComponent::caretColourId, juce::Colour (0xffdedddd));
}

void KT_ColorKnob::KT_ColorKnobLAF::fillTextEditorBackground (juce::Graphics& g, int width, int height,
                                                              juce::TextEditor& editor)
{
    lookdrawing::fillRoundedTextEditorBackground (g, width, height, editor);
}

// Drawing nothing here leaves the outline to the rounded background, which already draws one.
void KT_ColorKnob::KT_ColorKnobLAF::drawTextEditorOutline (juce::Graphics&, int, int, juce::TextEditor&)
{
}

void KT_ColorKnob::KT_ColorKnobLAF::drawBubble (juce::Graphics& g, juce::BubbleComponent& bubble,
                                                const juce::Point<float>&, const juce::Rectangle<float>& body)
{
    lookdrawing::drawRoundedBubble (g, bubble, body);
}

void KT_ColorKnob::KT_ColorKnobLAF::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    lookdrawing::fillRoundedPopupMenuBackground (g, *this, width, height);
}

void KT_ColorKnob::KT_ColorKnobLAF::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area,
                                                       bool isSeparator, bool isActive, bool isHighlighted,
                                                       bool isTicked, bool hasSubMenu, const juce::String& text,
                                                       const juce::String& shortcutKeyText,
                                                       const juce::Drawable* icon, const juce::Colour* textColour)
{
    lookdrawing::drawPopupMenuItem (g, *this, lookdrawing::colorKnobMenuItemStyle(), area, isSeparator, isActive,
                                    isHighlighted, isTicked, hasSubMenu, text, shortcutKeyText, icon, textColour);
}

juce::Font KT_ColorKnob::KT_ColorKnobLAF::getPopupMenuFont()
{
    return lookdrawing::popupMenuFont();
}

void KT_ColorKnob::KT_ColorKnobLAF::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                                                      float sliderPos, float, float, juce::Slider& slider)
{
    // The disc fills the whole area the slider passes in, which need not be square, so the disc
    // can come out as an ellipse.
    const juce::Rectangle<float> disc (static_cast<float> (x), static_cast<float> (y),
                                       static_cast<float> (width), static_cast<float> (height));

    g.setColour (slider.findColour (juce::Slider::backgroundColourId));
    g.fillEllipse (disc);

    g.setColour (slider.findColour (juce::Slider::rotarySliderFillColourId));
    // sliderPos is the value's proportion from 0 to 1. At 0.25 on a 40-unit disc, the centred dot
    // is 10 units across.
    g.fillEllipse (disc.withSizeKeepingCentre (disc.getWidth() * sliderPos, disc.getHeight() * sliderPos));
}

juce::Font KT_ColorKnob::KT_ColorKnobLAF::getSliderPopupFont (juce::Slider&)
{
    return lookdrawing::sliderPopupFont();
}

int KT_ColorKnob::KT_ColorKnobLAF::getSliderPopupPlacement (juce::Slider&)
{
    // This knob's value bubbles always sit above it.
    return juce::BubbleComponent::above;
}

//==============================================================================
KT_ColorKnob::KT_ColorKnob (juce::Colour backgroundColour, juce::Colour fillColour,
                            juce::AudioProcessorParameter* boundParameter)
    : parameter (boundParameter)
{
    setSliderStyle (juce::Slider::RotaryVerticalDrag);
    setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    look.setColour (juce::Slider::backgroundColourId, backgroundColour);
    look.setColour (juce::Slider::rotarySliderFillColourId, fillColour);
    setLookAndFeel (&look);
}

KT_ColorKnob::~KT_ColorKnob()
{
    stopTimer();
    // Detaching the look here means the slider never refers to its member look after that member
    // is destroyed.
    setLookAndFeel (nullptr);
}

void KT_ColorKnob::mouseEnter (const juce::MouseEvent& e)
{
    // Entering again while already hovering does not restart the 300 ms wait.
    if (! hovering)
    {
        hovering = true;
        startTimer (valueDisplayMilliseconds);
    }

    juce::Slider::mouseEnter (e);
}

void KT_ColorKnob::mouseExit (const juce::MouseEvent& e)
{
    if (hovering)
    {
        hovering = false;
        // Leaving hides the value at once, though the timer may keep running; its next tick finds
        // neither flag set and does nothing.
        valueDisplay = false;
    }

    juce::Slider::mouseExit (e);
}

void KT_ColorKnob::mouseDoubleClick (const juce::MouseEvent& e)
{
    // Shift + double-click is left free (the drive knob uses it for typed entry); it must not reset this knob.
    if (e.mods.isShiftDown())
        return;

    if (isEnabled())
        juce::Slider::mouseDoubleClick (e);
}

double KT_ColorKnob::getValueFromText (const juce::String& text)
{
    return parameter->getValueForText (text);
}

juce::String KT_ColorKnob::getTextFromValue (double value)
{
    if (getNumDecimalPlacesToDisplay() >= 1)
        return parameter->getText (static_cast<float> (value), 2);

    // nearbyint rounds halves to the even neighbour under the default rounding mode.
    return juce::String (static_cast<long long> (std::nearbyint (value))) + getTextValueSuffix();
}

void KT_ColorKnob::showValueForAWhile()
{
    valueDisplay = true;
    // Restarting resets the period, so the display lasts at least 300 ms from the latest call.
    startTimer (valueDisplayMilliseconds);
}

void KT_ColorKnob::timerCallback()
{
    // After showValueForAWhile with no button held, the first tick 300 ms later turns the display
    // off and stops the timer, even while the pointer hovers.
    if (valueDisplay && ! isMouseButtonDown())
    {
        valueDisplay = false;
        stopTimer();
        return;
    }

    // Either the pointer is resting on the knob (show the value from now on), or a button is still held on it
    // (keep the value showing and look again at the next tick).
    if (hovering)
    {
        // In this branch the timer stops, so the display stays on until mouseExit clears it or
        // showValueForAWhile starts the timer again.
        valueDisplay = true;
        stopTimer();
    }
}
}
