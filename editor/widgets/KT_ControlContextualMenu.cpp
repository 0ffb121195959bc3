/*
 * Builds and shows the lock menu for one parameter and applies its result. The menu is
 * asynchronous, so the result arrives later through a callback that first checks this component
 * still exists.
 */
#include "editor/widgets/KT_ControlContextualMenu.h"

#include "plugin/KT_FloatParameterBase.h"

namespace quorvia
{
KT_ControlContextualMenu::KT_ControlContextualMenu (KT_FloatParameterBase* boundParameter)
    : parameter (boundParameter)
{
    // Clicks pass through to the knob underneath, and the knob decides when the menu opens.
    setInterceptsMouseClicks (false, false);
    setAccessible (false);
}

void KT_ControlContextualMenu::paint (juce::Graphics&)
{
}

void KT_ControlContextualMenu::showMenu()
{
    juce::PopupMenu menu;
    menu.setLookAndFeel (&getLookAndFeel());
    menu.addSectionHeader ("Parameter: " + parameter->getName (255));
    menu.addSeparator();
    // The tick shows the lock state at the moment the menu opens.
    menu.addItem (1, "Lock parameter", true, parameter->locked.load());
    menu.addItem (2, "Unlock All", true, false);

    auto* knob = getParentComponent();
    auto options = juce::PopupMenu::Options().withParentComponent (knob).withTargetComponent (knob);

    menu.showMenuAsync (options, [safeThis = juce::Component::SafePointer<KT_ControlContextualMenu> (this)] (int result)
    {
        if (safeThis != nullptr)
            safeThis->handleMenuResult (result);
    });
}

void KT_ControlContextualMenu::handleMenuResult (int result)
{
    if (result == 1)
        parameter->locked = ! parameter->locked.load();
    else if (result == 2)
        unlockAllRequested = true;
}
}
