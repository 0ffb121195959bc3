/*
 * Loads the regular and bold font files from the given folder into typefaces once, at
 * construction, throwing on the first that fails, and then builds fonts of any requested height
 * from those two typefaces.
 */
#include "ArtFonts.h"

#include <stdexcept>

namespace ferroxart
{
namespace
{
    juce::Typeface::Ptr loadFace (const juce::File& file)
    {
        juce::MemoryBlock data;

        // An empty file is refused along with an unreadable one, so the typeface is never created
        // from zero bytes.
        if (! file.loadFileAsData (data) || data.getSize() == 0)
            throw std::runtime_error (("cannot read font " + file.getFullPathName()).toStdString());

        auto face = juce::Typeface::createSystemTypefaceFor (data.getData(), data.getSize());

        if (face == nullptr)
            throw std::runtime_error (("not a usable font: " + file.getFullPathName()).toStdString());

        return face;
    }
}

ArtFonts::ArtFonts (const juce::File& fontsFolder)
    : regularFace (loadFace (fontsFolder.getChildFile ("PTSans-Regular.ttf"))),
      boldFace (loadFace (fontsFolder.getChildFile ("PTSans-Bold.ttf")))
{
}

juce::Font ArtFonts::regular (float height) const
{
    return juce::Font (regularFace).withHeight (height);
}

juce::Font ArtFonts::bold (float height) const
{
    return juce::Font (boldFace).withHeight (height);
}
}
