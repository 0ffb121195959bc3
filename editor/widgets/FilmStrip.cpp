/*
 * Cuts a strip image into equal frames and draws the one a proportion picks: the constructor
 * measures a frame once, and draw goes from proportion to frame index to source rectangle,
 * stretched over the target area.
 */
#include "editor/widgets/FilmStrip.h"

namespace quorvia
{
FilmStrip::FilmStrip (const juce::Image& strip, int numFrames, bool framesSideBySide)
    : image (strip),
      frameCount (numFrames),
      horizontal (framesSideBySide)
{
    // An invalid image or a non-positive count leaves both frame sizes at 0, so draw paints
    // nothing.
    if (! image.isValid() || frameCount <= 0)
        return;

    frameWidth = horizontal ? image.getWidth() / frameCount : image.getWidth();
    frameHeight = horizontal ? image.getHeight() : image.getHeight() / frameCount;
}

int FilmStrip::frameIndexFor (float proportion, int numFrames) noexcept
{
    // With 128 frames, proportion 0.5 gives 63.5, which truncates to frame 63.
    return static_cast<int> (static_cast<float> (numFrames - 1) * proportion);
}

juce::Rectangle<int> FilmStrip::sourceArea (int frame) const noexcept
{
    return horizontal ? juce::Rectangle<int> (frame * frameWidth, 0, frameWidth, frameHeight)
                      : juce::Rectangle<int> (0, frame * frameHeight, frameWidth, frameHeight);
}

void FilmStrip::draw (juce::Graphics& g, juce::Rectangle<int> area, float proportion) const
{
    if (frameWidth <= 0 || frameHeight <= 0)
        return;

    const auto source = sourceArea (frameIndexFor (proportion, frameCount));
    g.drawImage (image, area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                 source.getX(), source.getY(), source.getWidth(), source.getHeight());
}
}
