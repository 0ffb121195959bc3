#pragma once

#include <juce_graphics/juce_graphics.h>

namespace quorvia
{
/**
    A picture holding every step of an animated control (a knob's rotation, an LED's states) as equal frames
    stacked vertically or side by side, and the rule that picks the frame for a value.
*/
struct FilmStrip
{
    FilmStrip() = default;
    FilmStrip (const juce::Image& strip, int numFrames, bool framesSideBySide);

    /** The frame for a proportion of the control's range: the integer part of (frames - 1) x proportion,
        computed in single precision, so the last frame shows only at the very top of the range. */
    static int frameIndexFor (float proportion, int numFrames) noexcept;

    /** Where frame number frame lies in the strip. */
    juce::Rectangle<int> sourceArea (int frame) const noexcept;

    /** Draws the frame for a proportion stretched over the area; an empty strip draws nothing. */
    void draw (juce::Graphics&, juce::Rectangle<int> area, float proportion) const;

    juce::Image image;
    int frameCount = 0;
    bool horizontal = false;
    int frameWidth = 0;
    int frameHeight = 0;
};
}
