/*
 * Bubble content sized from its text: getContentSize measures the current text with the stored
 * font, and paintContent draws it centred on one line in the owner's tooltip text colour.
 */
#include "editor/widgets/KnobValueBubble.h"

namespace quorvia
{
KnobValueBubble::KnobValueBubble (juce::Component& ownerKnob, const juce::Font& textFont)
    : owner (ownerKnob),
      font (textFont)
{
    setInterceptsMouseClicks (false, false);
}

void KnobValueBubble::setText (const juce::String& newText)
{
    text = newText;
}

void KnobValueBubble::getContentSize (int& width, int& height)
{
    // The width adds 18 pixels of padding to the text. A 15-pixel-high font gives a height of 24.
    width = font.getStringWidth (text) + 18;
    height = static_cast<int> (font.getHeight() * 1.6f);
}

void KnobValueBubble::paintContent (juce::Graphics& g, int width, int height)
{
    g.setFont (font);
    g.setColour (owner.findColour (juce::TooltipWindow::textColourId, true));
    g.drawFittedText (text, 0, 0, width, height, juce::Justification::centred, 1);
}
}
