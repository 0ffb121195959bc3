#pragma once

#include <juce_graphics/juce_graphics.h>

namespace ferroxart
{
/** The film strip of the four big knobs: 128 frames of a black knurled knob, stacked vertically.

    Frame 0 points at 7:30 (-135 degrees from 12 o'clock) and frame 127 at 4:30 (+135 degrees).
    The knurling and pointer turn with the knob, the light and shadow stay put.
*/
namespace knobArt
{
    /** The pointer's angle in radians, clockwise from 12 o'clock, for a frame of the strip. */
    float pointerAngle (int frame);

    juce::Image renderFilmStrip();
}
}
