/*
 * Adds three mouse behaviours to the film-strip knob used for drive: a value bubble that appears
 * on hover or on a left press, a right-click menu that toggles the public bypassDistortion flag,
 * and a Shift + double-click text box for typing a value. The typed-entry box exists only while
 * the slider's text-box width is non-zero. Opening it sets a width, closing it sets NoTextBox with
 * zero size, and isTypedEntryOpen reads that width. Leaving the knob hides the bubble and closes
 * the box.
 */
#include "editor/widgets/KT_DriveKnob.h"

namespace quorvia
{
KT_DriveKnob::KT_DriveKnob (const juce::Image& filmStrip, juce::AudioProcessorParameter* parameter)
    : FilmStripSlider (filmStrip, parameter)
{
}

KT_DriveKnob::~KT_DriveKnob() = default;

std::unique_ptr<KnobValueBubble> KT_DriveKnob::createValueBubble (const juce::Font& font)
{
    // The base slider calls this hook to get its bubble; the drive knob returns its own subclass,
    // which adds nothing to the base bubble.
    return std::make_unique<DriveKnobPopupDisplayComponent> (*this, font);
}

void KT_DriveKnob::mouseEnter (const juce::MouseEvent&)
{
    // The first timer tick fills in the text.
    if (bubbleMayShow())
        showBubble();
}

void KT_DriveKnob::mouseExit (const juce::MouseEvent&)
{
    hideBubble();
    closeTypedEntry();
}

void KT_DriveKnob::mouseDown (const juce::MouseEvent& e)
{
    // Right-click opens the menu only when menuEnabled is set. Returning early keeps the slider
    // from handling that press at all.
    if (e.mods.isPopupMenu() && menuEnabled)
    {
        showBypassMenu();
        return;
    }

    if (e.mods.isLeftButtonDown() && bubbleEnabled && bubbleMayShow())
        showBubble();

    // Every other press still reaches the slider, so dragging works as usual.
    juce::Slider::mouseDown (e);
}

void KT_DriveKnob::mouseDoubleClick (const juce::MouseEvent& e)
{
    // Shift + double-click opens the entry box instead of passing the double-click to the slider.
    if (e.mods.isShiftDown())
    {
        openTypedEntry();
        return;
    }

    // A disabled knob ignores plain double-clicks.
    if (isEnabled())
        juce::Slider::mouseDoubleClick (e);
}

void KT_DriveKnob::timerCallback()
{
    FilmStripSlider::timerCallback();
    closeTypedEntry();
}

void KT_DriveKnob::showBypassMenu()
{
    juce::PopupMenu menu;
    menu.setLookAndFeel (&getLookAndFeel());
    menu.addItem (1, "Bypass Distortion", true, bypassDistortion);

    // The menu result arrives after this call returns. If the knob is deleted first, the
    // SafePointer becomes null and the result is dropped.
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (this),
                        [safeThis = juce::Component::SafePointer<KT_DriveKnob> (this)] (int result)
                        {
                            if (safeThis != nullptr)
                                safeThis->handleBypassMenuResult (result);
                        });
}

void KT_DriveKnob::handleBypassMenuResult (int result)
{
    // Item 1 is the only item, and a dismissed menu gives 0 and changes nothing.
    if (result == 1)
        bypassDistortion = ! bypassDistortion;
}

bool KT_DriveKnob::isTypedEntryOpen() const
{
    return getTextBoxWidth() > 0;
}

void KT_DriveKnob::openTypedEntry()
{
    // The box can only show once a text-box style with a size is set; 50 by 20 puts it below the
    // knob.
    setTextBoxStyle (juce::Slider::TextBoxBelow, false, typedEntryWidth, typedEntryHeight);
    showTextBox();
    hideBubble();
}

void KT_DriveKnob::closeTypedEntry()
{
    if (! isTypedEntryOpen())
        return;

    // Passing true discards any unfinished typing. Resetting the style to NoTextBox with zero
    // width makes isTypedEntryOpen false again.
    hideTextBox (true);
    setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
}
}
