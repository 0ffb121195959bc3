#pragma once

#include <juce_graphics/juce_graphics.h>

namespace ferroxart
{
/** Lays the finished pictures out the way the editor does (background, pedal, the four knobs at
    mid travel, footswitch, lit LED, logo) so the set can be judged as a whole. Reads the PNG and
    SVG files back from the output folder, so it shows exactly what was written.
*/
namespace previewArt
{
    /** The full 1400 x 1080 composition. */
    juce::Image composeCanvas (const juce::File& imagesFolder);
}
}
