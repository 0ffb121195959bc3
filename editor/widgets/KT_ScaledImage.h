#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace quorvia
{
/** Shows a picture from its top-left corner at a uniform scale; it takes no mouse or keyboard action. */
class KT_ScaledImage : public juce::Component,
                       public juce::KeyListener
{
public:
    KT_ScaledImage();

    void setImage (const juce::Image& newImage, float newScale);
    const juce::Image& getImage() const noexcept { return image; }

    void paint (juce::Graphics&) override;

    using juce::Component::keyPressed;
    bool keyPressed (const juce::KeyPress&, juce::Component*) override;

private:
    juce::Image image;
    float scale = 1.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KT_ScaledImage)
};
}
