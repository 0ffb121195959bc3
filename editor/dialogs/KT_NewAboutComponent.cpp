/*
 * Paints a translucent black wash over the whole overlay and keeps the panel centred at its fixed
 * size on every resize.
 */
#include "editor/dialogs/KT_NewAboutComponent.h"

namespace quorvia
{
KT_NewAboutComponent::KT_NewAboutComponent()
{
    setTitle ("About Ferrox Stomp");
    addAndMakeVisible (panel);
}

void KT_NewAboutComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0x33000000));
}

void KT_NewAboutComponent::resized()
{
    panel.setBounds (getLocalBounds().withSizeKeepingCentre (panelWidth, panelHeight));
}
}
