#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace quorvia
{
/**
    The about overlay: covers the whole canvas, darkens it, and centres the about panel on it. The canvas builds it
    hidden, above every other control; while visible it takes the clicks meant for the controls below.

    Its panel (logo, product name, version, credits, close button), centred at panelWidth x panelHeight, is the
    about box's own part and is not built yet; nothing shows the overlay until then.
*/
class KT_NewAboutComponent : public juce::Component
{
public:
    KT_NewAboutComponent();

    void paint (juce::Graphics&) override;

    int panelWidth = 570;
    int panelHeight = 680;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KT_NewAboutComponent)
};
}
