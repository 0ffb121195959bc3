#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/**
    A text or icon-glyph button of the editor: the preset bar's icons, the HQ switch, the about box's close button.

    It draws through its own look: a flat translucent square that lightens while pressed or hovered after a click,
    and its text in one fixed font (buttonFont) whatever the button's height, coloured by its toggle state. Merely
    moving the pointer onto it does not highlight it, so the bar stays calm while the mouse passes over it.
*/
class KT_TextButton : public juce::TextButton
{
public:
    /** The button's own look: flat background and fixed-font text. */
    class KT_TextButtonLAF : public juce::LookAndFeel_V3
    {
    public:
        KT_TextButtonLAF();

        void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                                   bool isHighlighted, bool isDown) override;
        juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
        void drawButtonText (juce::Graphics&, juce::TextButton&, bool isHighlighted, bool isDown) override;
        void drawBubble (juce::Graphics&, juce::BubbleComponent&, const juce::Point<float>& tip,
                         const juce::Rectangle<float>& body) override;

        /** The font every text of the button is drawn in. */
        juce::Font buttonFont;
    };

    KT_TextButton (juce::Colour textOffColour, juce::Colour textOnColour);
    ~KT_TextButton() override;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;

    /** Sets the font the button's text is drawn in. */
    void setButtonFont (const juce::Font& font);
    const juce::Font& getButtonFont() const noexcept { return look.buttonFont; }

    /** The button's own look, for colours that belong to it rather than to the button. */
    KT_TextButtonLAF& getOwnLook() noexcept { return look; }

private:
    KT_TextButtonLAF look;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KT_TextButton)
};
