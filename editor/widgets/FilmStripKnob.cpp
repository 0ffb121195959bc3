/*
 * Adds hover, right-click and double-click rules to the film-strip knob. It owns its lock menu as
 * a child, shows the value bubble on hover or on a left press, and hides it on exit, when the menu
 * opens and on Shift + double-click.
 */
#include "editor/widgets/FilmStripKnob.h"

#include "plugin/KT_FloatParameterBase.h"

namespace quorvia
{
FilmStripKnob::FilmStripKnob (const juce::Image& filmStrip, KT_FloatParameterBase* parameterToControl)
    : FilmStripSlider (filmStrip, parameterToControl),
      parameter (parameterToControl),
      contextMenu (std::make_unique<KT_ControlContextualMenu> (parameterToControl))
{
    contextMenu->setName ("contextMenu");
    addAndMakeVisible (contextMenu.get());
}

FilmStripKnob::~FilmStripKnob() = default;

std::unique_ptr<KnobValueBubble> FilmStripKnob::createValueBubble (const juce::Font& font)
{
    return std::make_unique<KnobPopupDisplayComponent> (*this, font);
}

void FilmStripKnob::mouseEnter (const juce::MouseEvent&)
{
    mouseOver = true;

    // This is skipped while the refresh timer runs, so a bubble that is already being refreshed is
    // not restarted.
    if (bubbleMayShow())
    {
        updateBubble (true);
        showBubble();
    }
}

void FilmStripKnob::mouseExit (const juce::MouseEvent&)
{
    mouseOver = false;
    hideBubble();
}

void FilmStripKnob::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isPopupMenu() && contextMenuEnabled)
    {
        // The slider never sees this click, so the knob does not move.
        hideBubble();
        contextMenu->showMenu();
        return;
    }

    // The bubble opens before the slider handles the press, so it is up as soon as the drag
    // begins.
    if (e.mods.isLeftButtonDown() && bubbleMayShow())
        showBubble();

    juce::Slider::mouseDown (e);
}

void FilmStripKnob::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (e.mods.isShiftDown())
    {
        hideBubble();
        return;
    }

    // A disabled knob ignores the double-click, so it cannot be returned to its default that way.
    if (isEnabled())
        juce::Slider::mouseDoubleClick (e);
}

void FilmStripKnob::lookAndFeelChanged()
{
    juce::Slider::lookAndFeelChanged();

    // The lock menu opens in the knob's look.
    contextMenu->setLookAndFeel (&getLookAndFeel());
}
}
