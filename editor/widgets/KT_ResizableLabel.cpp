/*
 * Label that paints itself by calling its member look directly from paint instead of installing
 * that look, so only its drawing changes. The look fills the background. While the label is being
 * edited it draws no text; otherwise it draws the text, at half alpha when the label is disabled.
 * It finishes with a one-pixel outline.
 */
#include "editor/widgets/KT_ResizableLabel.h"

void KT_ResizableLabel::KT_ResizableLabelLAF::drawLabel (juce::Graphics& g, juce::Label& label)
{
    g.fillAll (label.findColour (juce::Label::backgroundColourId));

    // While editing, only the background and the outline are painted, because the text editor
    // shows the text.
    if (label.isBeingEdited())
    {
        if (label.isEnabled())
            g.setColour (label.findColour (juce::Label::outlineColourId));
    }
    else
    {
        const auto alpha = label.isEnabled() ? 1.0f : 0.5f;

        g.setFont (getLabelFont (label));
        g.setColour (label.findColour (juce::Label::textColourId).withMultipliedAlpha (alpha));

        const auto textArea = label.getBorderSize().subtractedFrom (label.getLocalBounds());
        // The text takes at most two lines and is squeezed horizontally down to JUCE's default
        // minimum scale before being truncated.
        g.drawFittedText (label.getText(), textArea, label.getJustificationType(), 2,
                          juce::Font::getDefaultMinimumHorizontalScaleFactor());

        g.setColour (label.findColour (juce::Label::outlineColourId).withMultipliedAlpha (alpha));
    }

    g.drawRect (label.getLocalBounds().toFloat(), 1.0f);
}

//==============================================================================
KT_ResizableLabel::KT_ResizableLabel (const juce::String& nameOfComponent, const juce::String& text)
{
    setName (nameOfComponent);
    setText (text, juce::dontSendNotification);
}

KT_ResizableLabel::~KT_ResizableLabel()
{
    // The private look is never installed; make sure nothing refers to it when it goes.
    setLookAndFeel (nullptr);
}

void KT_ResizableLabel::paint (juce::Graphics& g)
{
    look.drawLabel (g, *this);
}
