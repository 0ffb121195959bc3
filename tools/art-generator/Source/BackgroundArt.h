#pragma once

#include <juce_graphics/juce_graphics.h>

namespace ferroxart
{
/** The window background (1400 x 1080): a dark felt pedalboard under a soft spotlight, with a
    recessed rail for the preset bar at the top, a recessed tray for the small knobs at the bottom
    and two patch cables running from the pedal's jacks off the sides of the board.
*/
namespace backgroundArt
{
    juce::Image render();
}
}
