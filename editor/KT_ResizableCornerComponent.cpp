#include "editor/KT_ResizableCornerComponent.h"

namespace quorvia
{
KT_ResizableCornerComponent::KT_ResizableCornerComponent (juce::Component* componentToResize,
                                                          juce::ComponentBoundsConstrainer* sizeLimits)
    : juce::ResizableCornerComponent (componentToResize, sizeLimits)
{
    setTitle ("Resize editor");
}

void KT_ResizableCornerComponent::mouseEnter (const juce::MouseEvent&)
{
    setAlpha (1.0f);
}

void KT_ResizableCornerComponent::mouseExit (const juce::MouseEvent&)
{
    setAlpha (0.0f);
}

void KT_ResizableCornerComponent::mouseDoubleClick (const juce::MouseEvent&)
{
    if (auto* parent = getParentComponent())
        parent->setBounds (parent->getX(), parent->getY(), restoreWidth, restoreHeight);
}
}
