/*
 * Decorative image component: setImage stores the picture and its scale and repaints, and paint
 * draws the picture scaled from the origin, skipping an invalid image.
 */
#include "editor/widgets/KT_ScaledImage.h"

namespace quorvia
{
KT_ScaledImage::KT_ScaledImage()
{
    // Decoration only: clicks fall through to whatever lies beneath.
    setInterceptsMouseClicks (false, false);
    setAccessible (false);
}

void KT_ScaledImage::setImage (const juce::Image& newImage, float newScale)
{
    image = newImage;
    scale = newScale;
    repaint();
}

void KT_ScaledImage::paint (juce::Graphics& g)
{
    if (image.isValid())
        g.drawImageTransformed (image, juce::AffineTransform::scale (scale));
}

// Claims no key, so key presses go on to other listeners.
bool KT_ScaledImage::keyPressed (const juce::KeyPress&, juce::Component*)
{
    return false;
}
}
