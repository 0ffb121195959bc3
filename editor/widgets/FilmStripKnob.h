#pragma once

#include "editor/widgets/FilmStripSlider.h"
#include "editor/widgets/KT_ControlContextualMenu.h"

class KT_FloatParameterBase;

namespace quorvia
{
/**
    A level or tone knob of the pedal: a film-strip knob whose right-click opens the parameter's lock menu.

    Hovering shows the value bubble with the current value text; leaving hides it. Double-click or Alt-click
    returns the knob to its parameter's default (the editor enables that), Shift + double-click only hides the
    bubble.
*/
class FilmStripKnob : public FilmStripSlider
{
public:
    /** The value bubble of a level or tone knob. */
    class KnobPopupDisplayComponent : public KnobValueBubble
    {
    public:
        using KnobValueBubble::KnobValueBubble;
    };

    FilmStripKnob (const juce::Image& filmStrip, KT_FloatParameterBase* parameter);
    ~FilmStripKnob() override;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void lookAndFeelChanged() override;

    KT_FloatParameterBase* getParameter() const noexcept { return parameter; }
    KT_ControlContextualMenu& getContextMenu() noexcept { return *contextMenu; }
    bool isMouseOverKnob() const noexcept { return mouseOver; }

    /** When set, a right-click (or Ctrl-click) opens the lock menu instead of reaching the slider. */
    bool contextMenuEnabled = false;

protected:
    std::unique_ptr<KnobValueBubble> createValueBubble (const juce::Font& font) override;

private:
    bool mouseOver = false;
    KT_FloatParameterBase* const parameter;
    std::unique_ptr<KT_ControlContextualMenu> contextMenu;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FilmStripKnob)
};
}
