#pragma once

#include "editor/dialogs/KT_AboutGUI.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace quorvia
{
/**
    The about overlay: covers the whole canvas, darkens it, and centres the about panel on it. The canvas builds it
    hidden, above every other control, and the logo menu's "About" shows it; while visible it takes the clicks
    meant for the controls below. The panel's "x" hides it again.
*/
class KT_NewAboutComponent : public juce::Component
{
public:
    KT_NewAboutComponent();

    void paint (juce::Graphics&) override;
    void resized() override;

    KT_AboutGUI panel;
    int panelWidth = 570;
    int panelHeight = 680;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KT_NewAboutComponent)
};
}
