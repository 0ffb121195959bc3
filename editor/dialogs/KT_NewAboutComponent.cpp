#include "editor/dialogs/KT_NewAboutComponent.h"

namespace quorvia
{
KT_NewAboutComponent::KT_NewAboutComponent()
{
    setTitle ("About Ferrox Stomp");
}

void KT_NewAboutComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0x33000000));
}
}
