/*
 * Gives a combo box a screen-reader handler with the combo-box role, its selected text exposed as
 * a read-only value, and press and show-menu actions that open the popup. The state is reported as
 * expandable, and as expanded only while the popup is active.
 */
#include "editor/widgets/SelectorAccessibility.h"

namespace quorvia
{
namespace
{
    class SelectedItemText : public juce::AccessibilityTextValueInterface
    {
    public:
        explicit SelectedItemText (juce::ComboBox& selector) : box (selector) {}

        bool isReadOnly() const override { return true; }
        juce::String getCurrentValueAsString() const override { return box.getText(); }
        // Writes are ignored, matching isReadOnly returning true.
        void setValueAsString (const juce::String&) override {}

    private:
        juce::ComboBox& box;
    };

    class SelectorAccessibilityHandler : public juce::AccessibilityHandler
    {
    public:
        explicit SelectorAccessibilityHandler (juce::ComboBox& selector)
            : juce::AccessibilityHandler (selector, juce::AccessibilityRole::comboBox, actionsFor (selector),
                                          Interfaces { std::make_unique<SelectedItemText> (selector) }),
              box (selector)
        {
        }

        juce::AccessibleState getCurrentState() const override
        {
            const auto state = juce::AccessibilityHandler::getCurrentState().withExpandable();
            return box.isPopupActive() ? state.withExpanded() : state.withCollapsed();
        }

    private:
        static juce::AccessibilityActions actionsFor (juce::ComboBox& selector)
        {
            // Actions are chosen when the handler is built, so a box that is disabled at that
            // moment gets none.
            if (! selector.isEnabled())
                return {};

            // Both actions call the box's virtual showPopup, so a subclass such as the preset menu
            // opens its own popup.
            return juce::AccessibilityActions()
                .addAction (juce::AccessibilityActionType::press, [&selector] { selector.showPopup(); })
                .addAction (juce::AccessibilityActionType::showMenu, [&selector] { selector.showPopup(); });
        }

        juce::ComboBox& box;
    };
}

std::unique_ptr<juce::AccessibilityHandler> createSelectorAccessibilityHandler (juce::ComboBox& box)
{
    return std::make_unique<SelectorAccessibilityHandler> (box);
}
}
