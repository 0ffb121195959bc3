#pragma once

#include <juce_graphics/juce_graphics.h>

namespace ferroxart
{
/** Writes a JUCE path as the "d" attribute of an SVG path element (M, L, Q, C and Z commands). */
juce::String toSvgPathData (const juce::Path& path);
}
