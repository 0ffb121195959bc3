/*
 * Implements the window-wide look. Colour setup is paired with overrides that hand most drawing to
 * the shared lookdrawing helpers and choose fonts by component name. The constructor sets starting
 * colours, and applyWindowColours later replaces most of them with theme colours. Combo boxes give
 * their own name to the label they create, so getLabelFont picks that label's face from the same
 * name table as other labels.
 */
#include "editor/lookandfeel/PluginLookAndFeel.h"

#include "editor/lookandfeel/EmbeddedTypefaces.h"
#include "editor/lookandfeel/SharedLookDrawing.h"

pluginLookAndFeel::pluginLookAndFeel()
{
    // Starting colours. The text editor's highlight, outline and caret colours keep these values,
    // because applyWindowColours does not set them.
    setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (0xffe8e0cb));
    setColour (juce::PopupMenu::highlightedTextColourId, juce::Colour (0xe62b302c));
    setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0xe62b302c));
    setColour (juce::PopupMenu::textColourId, juce::Colour (0xffe8e0cb));
    setColour (juce::BubbleComponent::backgroundColourId, juce::Colour (0xd525251d));
    setColour (juce::BubbleComponent::outlineColourId, juce::Colour (0xd5eeece7));
    setColour (juce::TooltipWindow::textColourId, juce::Colour (0xd5eeece7));
    setColour (juce::TextEditor::highlightColourId, juce::Colour (0xffdedddd));
    setColour (juce::TextEditor::outlineColourId, juce::Colour (0xff313030));
    setColour (juce::CaretComponent::caretColourId, juce::Colour (0xffdedddd));
}

pluginLookAndFeel::~pluginLookAndFeel() = default;

void pluginLookAndFeel::applyWindowColours (juce::Colour dark, juce::Colour light)
{
    // Surfaces that float over the pedal are slightly see-through.
    const auto translucentDark = dark.withAlpha (static_cast<juce::uint8> (0xf2));
    // An alpha of 0xf2 is 242 of 255, so these surfaces are about 95 percent opaque.
    const auto translucentLight = light.withAlpha (static_cast<juce::uint8> (0xf2));

    // Highlighted menu rows invert the scheme: a light background with dark text.
    setColour (juce::PopupMenu::highlightedBackgroundColourId, light);
    setColour (juce::PopupMenu::highlightedTextColourId, translucentDark);
    setColour (juce::PopupMenu::backgroundColourId, translucentDark);
    setColour (juce::PopupMenu::textColourId, light);
    setColour (juce::PopupMenu::headerTextColourId, light);
    setColour (juce::BubbleComponent::backgroundColourId, translucentDark);
    setColour (juce::BubbleComponent::outlineColourId, translucentLight);
    setColour (juce::TooltipWindow::textColourId, translucentLight);
    // The slider text-box colours also colour the text editors, because
    // fillRoundedTextEditorBackground reads the Slider text-box ids through the editor.
    setColour (juce::Slider::textBoxBackgroundColourId, translucentDark);
    setColour (juce::Slider::textBoxOutlineColourId, translucentLight);
    setColour (juce::Slider::textBoxHighlightColourId, translucentLight);
    setColour (juce::Slider::textBoxTextColourId, translucentLight);
    setColour (juce::TextEditor::textColourId, translucentLight);

    // A selector with nothing selected shows its placeholder text (such as "Default") in this colour at half
    // alpha; in the light colour it reads on the dark bar like the selected texts do.
    setColour (juce::ComboBox::textColourId, light);
}

void pluginLookAndFeel::fillTextEditorBackground (juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    quorvia::lookdrawing::fillRoundedTextEditorBackground (g, width, height, editor);
}

void pluginLookAndFeel::drawTextEditorOutline (juce::Graphics&, int, int, juce::TextEditor&)
{
    // The rounded background already draws the outline.
}

void pluginLookAndFeel::drawBubble (juce::Graphics& g, juce::BubbleComponent& bubble, const juce::Point<float>&,
                                    const juce::Rectangle<float>& body)
{
    // The tip position is not used: bubbles are drawn as a rounded body without a pointer.
    quorvia::lookdrawing::drawRoundedBubble (g, bubble, body);
}

void pluginLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    quorvia::lookdrawing::fillRoundedPopupMenuBackground (g, *this, width, height);
}

void pluginLookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                                           bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                                           const juce::String& text, const juce::String& shortcutKeyText,
                                           const juce::Drawable* icon, const juce::Colour* textColour)
{
    // Window menus use the default MenuItemStyle, unlike the style built by
    // colorKnobMenuItemStyle.
    quorvia::lookdrawing::drawPopupMenuItem (g, *this, quorvia::lookdrawing::windowMenuItemStyle(), area,
                                             isSeparator, isActive, isHighlighted, isTicked, hasSubMenu, text,
                                             shortcutKeyText, icon, textColour);
}

juce::Font pluginLookAndFeel::getPopupMenuFont()
{
    return quorvia::lookdrawing::popupMenuFont();
}

juce::Component* pluginLookAndFeel::getParentComponentForMenuOptions (const juce::PopupMenu::Options& options)
{
    // Menus aimed at a control open inside the editor instead of as desktop windows, so they scale with it and
    // stay within the host's plug-in window.
    if (auto* target = options.getTargetComponent())
        if (auto* parent = target->getParentComponent())
            return parent;

    // Menus without a target, or whose target has no parent, fall back to the parent given in the
    // options, which may be none.
    return options.getParentComponent();
}

void pluginLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int,
                                      juce::ComboBox& box)
{
    // Background first, then a frame: 2 units in the button colour while an enabled box has focus,
    // otherwise 1 unit in the outline colour. No arrow is drawn, and the button geometry arguments
    // are not used.
    g.fillAll (box.findColour (juce::ComboBox::backgroundColourId));

    const juce::Rectangle<int> frame (0, 0, width, height);

    if (box.isEnabled() && box.hasKeyboardFocus (false))
    {
        g.setColour (box.findColour (juce::ComboBox::buttonColourId));
        g.drawRect (frame.toFloat(), 2.0f);
    }
    else
    {
        g.setColour (box.findColour (juce::ComboBox::outlineColourId));
        g.drawRect (frame.toFloat(), 1.0f);
    }

    // A 1-unit outline is drawn last in every case, over whichever frame came before.
    g.setColour (box.findColour (juce::ComboBox::outlineColourId));
    g.drawRect (frame.toFloat(), 1.0f);
}

juce::Font pluginLookAndFeel::getComboBoxFont (juce::ComboBox& box)
{
    const auto& name = box.getName();

    // Only the preset and logo menus get the embedded regular face; any other box gets the default
    // face at 28.
    if (name == "presetMenu" || name == "logoMenu")
        return makeFont (regularTypeface(), 24.0f);

    return juce::Font (28.0f);
}

juce::Label* pluginLookAndFeel::createComboBoxTextBox (juce::ComboBox& box)
{
    // The label carries the box's name, so getLabelFont picks the box's text font by it.
    return new juce::Label (box.getName(), juce::String());
}

void pluginLookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // The logo menu's text stays clear of the logo's right-hand end.
    if (box.getName() == "logoMenu")
        label.setBounds (1, 1, box.getWidth() - box.getHeight() + 15, box.getHeight() - 2);
    else
        label.setBounds (1, 0, box.getWidth() - 1, box.getHeight() - 1);

    // Setting the font here reapplies it each time the box positions its text.
    label.setFont (getComboBoxFont (box));
}

juce::Font pluginLookAndFeel::getLabelFont (juce::Label& label)
{
    // A label name with its face and height. Names not in the table fall back to bold 24.
    struct NamedFont
    {
        const char* name;
        bool bold;
        float height;
    };

    static constexpr NamedFont namedFonts[] = {
        { "presetMenu",         false, 28.0f },
        { "pluginVersion",      false, 18.0f },
        { "circuitMenu",        true,  20.0f },
        { "about_title",        true,  24.0f },
        { "about_contentBox",   false, 20.0f },
        { "about_versionLabel", false, 20.0f },
        { "about_footerLabel",  false, 20.0f },
    };

    const auto& name = label.getName();

    // Exact-name search where the first match wins: "about_title" gives bold 24 and
    // "pluginVersion" regular 18. A combo box label named "presetMenu" gets regular 28 from this
    // table.
    for (const auto& entry : namedFonts)
        if (name == entry.name)
            return makeFont (entry.bold ? boldTypeface() : regularTypeface(), entry.height);

    return makeFont (boldTypeface(), 24.0f);
}

juce::Font pluginLookAndFeel::getSliderPopupFont (juce::Slider&)
{
    return quorvia::lookdrawing::sliderPopupFont();
}

int pluginLookAndFeel::getSliderPopupPlacement (juce::Slider&)
{
    // Value bubbles open above their slider in every case.
    return juce::BubbleComponent::above;
}
