#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace quorvia
{
/**
    The editor's bottom-right resize handle. It stays invisible until the pointer is over it, drags the editor
    within its constrainer, and a double-click returns the editor to its restore size.
*/
class KT_ResizableCornerComponent : public juce::ResizableCornerComponent
{
public:
    KT_ResizableCornerComponent (juce::Component* componentToResize, juce::ComponentBoundsConstrainer* sizeLimits);

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;

    int restoreWidth = 400;
    int restoreHeight = 300;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KT_ResizableCornerComponent)
};
}
