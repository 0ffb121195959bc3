#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class KT_FloatParameterBase;

namespace quorvia
{
/**
    The lock menu of a level or tone knob: a header with the parameter's name, "Lock parameter" (ticked while the
    parameter is locked) and "Unlock All". A locked parameter keeps its value when presets load or the random
    button is pressed.

    The knob owns it as an invisible child of no size; it carries the menu's data. "Unlock All" only raises
    unlockAllRequested: the editor's refresh clears every knob's lock at its next tick.
*/
class KT_ControlContextualMenu : public juce::Component
{
public:
    explicit KT_ControlContextualMenu (KT_FloatParameterBase* parameter);

    void paint (juce::Graphics&) override;

    /** Opens the menu asynchronously at the owning knob. */
    void showMenu();

    /** Applies a menu result: 1 toggles the lock, 2 asks for every lock to be cleared, anything else nothing. */
    void handleMenuResult (int result);

    KT_FloatParameterBase* getParameter() const noexcept { return parameter; }

    bool unlockAllRequested = false;

private:
    KT_FloatParameterBase* const parameter;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KT_ControlContextualMenu)
};
}
