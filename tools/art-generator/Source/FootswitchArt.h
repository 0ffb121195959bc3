#pragma once

#include <juce_graphics/juce_graphics.h>

namespace ferroxart
{
/** The two footswitch pictures (501 x 570, laid over the lower part of the pedal): a chrome stomp
    switch with its hex nut and washer, seen from above. Everything else is transparent so the
    pedal shows through. Pressed, the button sinks: smaller, darker and with almost no shadow.
*/
namespace footswitchArt
{
    juce::Image renderUp();
    juce::Image renderDown();
}
}
