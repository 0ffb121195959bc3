/*
 * Text button that installs its own look as a member and removes it in the destructor. The look
 * paints a flat inset rectangle whose colour comes from the button colour, which is transparent by
 * default. It draws the text in a fixed font, coloured by the toggle state, and draws bubbles in
 * the shared rounded style. mouseEnter is left empty, so hovering alone does not change the
 * button's state.
 */
#include "editor/widgets/KT_TextButton.h"

#include "editor/lookandfeel/SharedLookDrawing.h"

#include <cmath>

KT_TextButton::KT_TextButtonLAF::KT_TextButtonLAF()
{
    // Both background colours start transparent. The text colours set here are replaced by the
    // constructor's arguments.
    setColour (juce::TextButton::buttonColourId, juce::Colour (0x00000000));
    setColour (juce::TextButton::buttonOnColourId, juce::Colour (0x00000000));
    setColour (juce::TextButton::textColourOnId, juce::Colour (0xff008000));
    setColour (juce::TextButton::textColourOffId, juce::Colour (0xffff0000));
}

void KT_TextButton::KT_TextButtonLAF::drawButtonBackground (juce::Graphics& g, juce::Button& button,
                                                            const juce::Colour& backgroundColour,
                                                            bool isHighlighted, bool isDown)
{
    // Keyboard focus raises the saturation and its absence lowers it. Enabled buttons then keep
    // 0.9 of their alpha and disabled ones 0.5.
    auto base = backgroundColour.withMultipliedSaturation (button.hasKeyboardFocus (true) ? 1.3f : 0.9f);
    const auto alphaFactor = button.isEnabled() ? 0.9f : 0.5f;
    // Alpha is scaled on the 0 to 255 range and clamped; alpha 200 on an enabled button becomes
    // 180.
    base = base.withAlpha (static_cast<juce::uint8> (juce::jmin (255, juce::roundToInt (base.getAlpha() * alphaFactor))));

    // A transparent button thus shows white at 0x33 while pressed and 0x1a while highlighted.
    if (isHighlighted || isDown)
        base = base.contrasting (isDown ? 0.2f : 0.1f);

    const auto width = static_cast<float> (button.getWidth() - 1);
    const auto height = static_cast<float> (button.getHeight() - 1);

    // A button one pixel wide or high would give a zero or negative size, so nothing is drawn.
    if (width > 0.0f && height > 0.0f)
    {
        // The inset grows with the smaller side up to a cap. A 41 by 21 button gives width 40 and
        // height 20, and an inset of min(9, 15) * 0.1 = 0.9, so the rectangle starts at 0.95 and
        // measures 39.1 by 19.1.
        const auto inset = juce::jmin (0.45f * juce::jmin (width, height), 15.0f) * 0.1f;
        g.setColour (base);
        g.fillRect (0.5f + inset / 2.0f, 0.5f + inset / 2.0f, width - inset, height - inset);
    }
}

juce::Font KT_TextButton::KT_TextButtonLAF::getTextButtonFont (juce::TextButton&, int)
{
    return buttonFont;
}

void KT_TextButton::KT_TextButtonLAF::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    g.setFont (getTextButtonFont (button, button.getHeight()));

    const auto colourId = button.getToggleState() ? juce::TextButton::textColourOnId
                                                  : juce::TextButton::textColourOffId;
    g.setColour (button.findColour (colourId).withMultipliedAlpha (button.isEnabled() ? 1.0f : 0.5f));

    // The text area is 98% of the button, anchored at the top left, so centred text sits slightly
    // up and left. A 100 by 30 button gives a 98 by 29 area.
    const auto width = static_cast<int> (0.98f * static_cast<float> (button.getWidth()));
    const auto height = static_cast<int> (0.98f * static_cast<float> (button.getHeight()));
    g.drawText (button.getButtonText(), 0, 0, width, height, juce::Justification::centred, true);
}

void KT_TextButton::KT_TextButtonLAF::drawBubble (juce::Graphics& g, juce::BubbleComponent& bubble,
                                                  const juce::Point<float>&, const juce::Rectangle<float>& body)
{
    quorvia::lookdrawing::drawRoundedBubble (g, bubble, body);
}

//==============================================================================
KT_TextButton::KT_TextButton (juce::Colour textOffColour, juce::Colour textOnColour)
    : juce::TextButton (juce::String())
{
    look.setColour (juce::TextButton::textColourOnId, textOnColour);
    look.setColour (juce::TextButton::textColourOffId, textOffColour);
    setLookAndFeel (&look);
}

KT_TextButton::~KT_TextButton()
{
    // Clearing the look before the member look is destroyed keeps the button from pointing at a
    // dead look.
    setLookAndFeel (nullptr);
}

void KT_TextButton::mouseEnter (const juce::MouseEvent&)
{
    // Passing over the button leaves it as it is.
}

void KT_TextButton::mouseExit (const juce::MouseEvent& e)
{
    // The base handling still runs on exit, so any highlight a click left behind is cleared.
    juce::TextButton::mouseExit (e);
}

void KT_TextButton::setButtonFont (const juce::Font& font)
{
    look.buttonFont = font;
    // The font is read only when drawing, so a repaint is needed to show it.
    repaint();
}
