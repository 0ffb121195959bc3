/*
 * Drawing shared by the window look and other menu owners: two menu item styles, rounded fills for
 * text editors, bubbles and menus, one menu item painter driven by MenuItemStyle, and two fonts.
 * Each helper reads its colours from the component or look passed in, so the same code follows
 * whichever theme colours that look holds.
 */
#include "editor/lookandfeel/SharedLookDrawing.h"

#include "editor/lookandfeel/EmbeddedTypefaces.h"

namespace quorvia::lookdrawing
{
MenuItemStyle windowMenuItemStyle()
{
    // Value-initialised, so every field keeps the default declared with the struct.
    return {};
}

MenuItemStyle colorKnobMenuItemStyle()
{
    // A square highlight, a 5-unit tick dot drawn from 2 units up and left of the icon centre, and
    // an arrow strip exactly as wide as the arrow is tall.
    MenuItemStyle style;
    style.roundedHighlight = false;
    style.tickOffset = 2.0f;
    style.tickSize = 5.0f;
    style.arrowStripFactor = 1.0f;
    return style;
}

void fillRoundedTextEditorBackground (juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    juce::Path box;
    // The box is inset by 1 so the 2-unit stroke, centred on the path, stays inside the bounds. A
    // 100 by 24 editor gets a 98 by 22 box at (1, 1).
    box.addRoundedRectangle (1.0f, 1.0f, static_cast<float> (width - 2), static_cast<float> (height - 2), 6.0f, 6.0f);

    // The colours are looked up through the editor, so colours set on the editor itself win over
    // the look's.
    g.setColour (editor.findColour (juce::Slider::textBoxBackgroundColourId));
    g.fillPath (box);

    g.setColour (editor.findColour (juce::Slider::textBoxOutlineColourId));
    g.strokePath (box, juce::PathStrokeType (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void drawRoundedBubble (juce::Graphics& g, juce::BubbleComponent& bubble, const juce::Rectangle<float>& body)
{
    juce::Path box;
    box.addRoundedRectangle (body, 6.0f);

    g.setColour (bubble.findColour (juce::BubbleComponent::backgroundColourId));
    g.fillPath (box);

    g.setColour (bubble.findColour (juce::BubbleComponent::outlineColourId));
    g.strokePath (box, juce::PathStrokeType (2.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

void fillRoundedPopupMenuBackground (juce::Graphics& g, const juce::LookAndFeel& look, int width, int height)
{
    g.setColour (look.findColour (juce::PopupMenu::backgroundColourId));
    // jmax keeps the size at 0 for a zero-sized menu, so no negative width or height reaches the
    // fill.
    g.fillRoundedRectangle (0.5f, 0.5f,
                            static_cast<float> (juce::jmax (0, width - 1)),
                            static_cast<float> (juce::jmax (0, height - 1)),
                            8.0f);
}

void drawPopupMenuItem (juce::Graphics& g, juce::LookAndFeel& look, const MenuItemStyle& style,
                        const juce::Rectangle<int>& area, bool isSeparator, bool isActive, bool isHighlighted,
                        bool isTicked, bool hasSubMenu, const juce::String& text,
                        const juce::String& shortcutKeyText, const juce::Drawable* icon,
                        const juce::Colour* textColourToUse)
{
    if (isSeparator)
    {
        // A separator is two one-unit lines just above mid-height, dark then light, 5 units in
        // from each side. In a 10-tall area they fill rows 4 and 5.
        auto r = area.reduced (5, 0);
        r.removeFromTop (r.getHeight() / 2 - 1);

        g.setColour (juce::Colour (0x33000000));
        g.fillRect (r.removeFromTop (1));

        g.setColour (juce::Colour (0x66ffffff));
        g.fillRect (r.removeFromTop (1));
        return;
    }

    // A colour passed in by the caller wins, unless the row is highlighted, which replaces it
    // below.
    auto textColour = textColourToUse != nullptr ? *textColourToUse : look.findColour (juce::PopupMenu::textColourId);
    auto r = area.reduced (2);

    if (isHighlighted)
    {
        g.setColour (look.findColour (juce::PopupMenu::highlightedBackgroundColourId));

        // The rounded highlight is inset 4 across and 2 down, with 8-unit corners.
        if (style.roundedHighlight)
            g.fillRoundedRectangle (r.toFloat().reduced (4.0f, 2.0f), 8.0f);
        else
            g.fillRect (r);

        textColour = look.findColour (juce::PopupMenu::highlightedTextColourId);
    }

    g.setColour (textColour);

    // The reduced opacity also applies to the tick, arrow and text filled after it.
    if (! isActive)
        g.setOpacity (0.3f);

    auto font = look.getPopupMenuFont();
    // The font is capped to fit the row: a 26-unit row caps it at 20 (26 / 1.3), so the 34-unit
    // window menu font shrinks to 20.
    const auto maxFontHeight = static_cast<float> (area.getHeight()) / 1.3f;

    if (font.getHeight() > maxFontHeight)
        font.setHeight (maxFontHeight);

    g.setFont (font);

    // The icon column is 5/4 of the inner row height, never wider than the row, and inset by 3. An
    // inner row 22 tall gives a 27-wide column and a 21 by 16 icon area, and the text then starts
    // after those 27 units.
    const auto iconArea = r.removeFromLeft (juce::jmin (r.getWidth(), (r.getHeight() * 5) / 4)).reduced (3);

    if (icon != nullptr)
    {
        icon->drawWithin (g, iconArea.toFloat(),
                          juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize, 1.0f);
    }
    else if (isTicked)
    {
        const auto centre = iconArea.getCentre().toFloat();
        g.fillEllipse (centre.x - style.tickOffset, centre.y - style.tickOffset, style.tickSize, style.tickSize);
    }

    if (hasSubMenu)
    {
        // The arrow is sized from the menu font itself, not from the height-capped copy above.
        const auto arrowH = 0.6f * look.getPopupMenuFont().getAscent();
        // The strip is cut from the right, and the arrow is drawn from the strip's left edge, the
        // new right of r, pointing into it. Its width, 0.6 of its height, fits a strip of factor
        // 1.
        r.removeFromRight (juce::jmin (r.getWidth(), static_cast<int> (style.arrowStripFactor * arrowH)));

        const auto x = static_cast<float> (r.getRight());
        const auto y = static_cast<float> (r.getY() + r.getHeight() / 2);

        juce::Path arrow;
        arrow.addTriangle (x, y - arrowH * 0.5f, x, y + arrowH * 0.5f, x + arrowH * 0.6f, y);
        g.fillPath (arrow);
    }

    // A right margin of up to 3 units, taken after any arrow strip, keeps the text off the arrow
    // or the edge.
    r.removeFromRight (juce::jmin (3, r.getWidth()));
    g.drawFittedText (text, r, juce::Justification::centredLeft, 1);

    if (shortcutKeyText.isNotEmpty())
    {
        // The shortcut shares the text's area, right-aligned at three quarters of the capped font
        // height.
        auto shortcutFont = font;
        shortcutFont.setHeight (font.getHeight() * 0.75f);
        shortcutFont.setHorizontalScale (0.95f);
        g.setFont (shortcutFont);
        g.drawText (shortcutKeyText, r, juce::Justification::centredRight, true);
    }
}

juce::Font popupMenuFont()
{
    // The default face at 34 units, which drawPopupMenuItem caps to each row's height.
    return juce::Font (34.0f);
}

juce::Font sliderPopupFont()
{
    // The same bold 24 that getLabelFont uses for unnamed labels.
    return makeFont (boldTypeface(), 24.0f);
}
}
