#pragma once

#include <juce_graphics/juce_graphics.h>

#include "ArtFonts.h"

namespace ferroxart
{
/** The pedal picture (495 x 879): a die-cast box in oxide-red hammertone paint with its printing,
    lit from the top-left, with its own soft shadow inside the picture's margin.

    The labels are printed exactly under the knobs the editor lays over this picture; the LED,
    knobs and the switch itself are separate pictures and are left out here.
*/
namespace pedalArt
{
    juce::Image render (const ArtFonts& fonts);
}
}
