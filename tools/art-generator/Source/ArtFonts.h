#pragma once

#include <juce_graphics/juce_graphics.h>

namespace ferroxart
{
/** The PT Sans faces the product ships, loaded from resources/fonts so the art prints with the
    same letters as the user interface. Construction throws std::runtime_error when a file is missing.
*/
class ArtFonts
{
public:
    explicit ArtFonts (const juce::File& fontsFolder);

    juce::Font regular (float height) const;
    juce::Font bold (float height) const;

private:
    juce::Typeface::Ptr regularFace, boldFace;
};
}
