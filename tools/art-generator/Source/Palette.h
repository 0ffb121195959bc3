#pragma once

#include <juce_graphics/juce_graphics.h>

namespace ferroxart
{
/** The product's colours, shared by every picture so the set reads as one design. */
namespace palette
{
    /** Screen-print ink on the enclosure: the same warm cream as the editor's light theme colour. */
    inline juce::Colour printInk()        { return juce::Colour (0xfff2ead8); }

    /** The editor's own theme colours, used where the art meets its text. */
    inline juce::Colour windowLight()     { return juce::Colour (0xfff0e9de); }
    inline juce::Colour windowDark()      { return juce::Colour (0xff3f3f3f); }

    /** Hammertone enclosure paint: a deep iron-oxide red, the colour the product is named after. */
    inline juce::Colour enclosurePaint()  { return juce::Colour (0xff7e2415); }

    /** Black ink of the name band printed across the enclosure. */
    inline juce::Colour bandInk()         { return juce::Colour (0xff161311); }

    /** The stage the pedal stands on. */
    inline juce::Colour stage()           { return juce::Colour (0xff1c1b1d); }

    /** Pointer lines on the knobs. */
    inline juce::Colour pointer()         { return juce::Colour (0xfff7f4ee); }
}
}
