#pragma once

#include <juce_graphics/juce_graphics.h>

#include "ArtFonts.h"

namespace ferroxart
{
/** The maker's logo: a hex-nut emblem with a Q, the wordmark "Quorvia" and the product name
    "FERROX STOMP", as outlines in PT Sans Bold so the SVG needs no font to display.
*/
namespace logoArt
{
    constexpr int viewWidth = 722;
    constexpr int viewHeight = 134;

    /** The logo as the text of an SVG document with a 722 x 134 view box. */
    juce::String createSvg (const ArtFonts& fonts);

    /** Draws an SVG document, fitted and centred, into a transparent picture of the given size.
        Uses JUCE's own SVG reader, the one the editor loads the logo with; throws if it cannot parse it. */
    juce::Image renderSvg (const juce::String& svgText, int width, int height);
}
}
