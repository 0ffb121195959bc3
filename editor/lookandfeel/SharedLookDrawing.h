#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/**
    Drawing that the window look and the widgets' own looks have in common: rounded text boxes and bubbles, the
    rounded menu background, the menu item and the fonts of menus and value bubbles.

    Each look-and-feel class forwards its overrides here, so that a colour knob's bubble or menu looks exactly like
    the window's.
*/
namespace quorvia::lookdrawing
{
    /** How a look draws the highlight, tick and sub-menu arrow of a menu item. */
    struct MenuItemStyle
    {
        bool roundedHighlight = true;   ///< rounded inset highlight (window) or a plain rectangle (colour knob)
        float tickOffset = 4.0f;        ///< the tick dot's bounds start this far left of and above the centre
        float tickSize = 10.0f;         ///< diameter of the dot that marks a ticked item
        float arrowStripFactor = 1.5f;  ///< width of the sub-menu arrow strip, in arrow heights
    };

    /** The window look's menu item. */
    MenuItemStyle windowMenuItemStyle();

    /** The colour knob's variant: square highlight, small tick, narrow arrow strip. */
    MenuItemStyle colorKnobMenuItemStyle();

    /** Rounded box in the editor's slider text box colours, with a 2-unit outline. */
    void fillRoundedTextEditorBackground (juce::Graphics&, int width, int height, juce::TextEditor&);

    /** A rounded box without arrow, filled and outlined in the bubble's colours; the tip position is ignored. */
    void drawRoundedBubble (juce::Graphics&, juce::BubbleComponent&, const juce::Rectangle<float>& body);

    /** The menu's rounded background; the corners outside stay untouched. */
    void fillRoundedPopupMenuBackground (juce::Graphics&, const juce::LookAndFeel&, int width, int height);

    /** A menu item: separator, highlight, tick dot or icon, sub-menu arrow, text and shortcut. */
    void drawPopupMenuItem (juce::Graphics&, juce::LookAndFeel&, const MenuItemStyle&,
                            const juce::Rectangle<int>& area, bool isSeparator, bool isActive, bool isHighlighted,
                            bool isTicked, bool hasSubMenu, const juce::String& text,
                            const juce::String& shortcutKeyText, const juce::Drawable* icon,
                            const juce::Colour* textColour);

    /** Menus use the platform's plain sans-serif face at 34 units. */
    juce::Font popupMenuFont();

    /** Value bubbles use the bold text face at 24 units. */
    juce::Font sliderPopupFont();
}
