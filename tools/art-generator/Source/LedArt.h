#pragma once

#include <juce_graphics/juce_graphics.h>

namespace ferroxart
{
/** The power LED strip: two 31 x 31 frames stacked vertically, frame 0 lit red, frame 1 dark.

    The editor shows frame 0 while the pedal is on, so the lit LED must come first.
*/
namespace ledArt
{
    juce::Image renderStrip();
}
}
