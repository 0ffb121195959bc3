#include "editor/lookandfeel/EmbeddedTypefaces.h"

#include "FerroxBinaryData.h"

namespace
{
    juce::Typeface::Ptr createFromData (const char* data, int size)
    {
        return juce::Typeface::createSystemTypefaceFor (data, static_cast<size_t> (size));
    }
}

// Function-local statics: the first call builds the face under C++'s thread-safe initialisation, later calls
// and later editors share it until the process exits.

juce::Typeface::Ptr regularTypeface()
{
    static const juce::Typeface::Ptr face = createFromData (FerroxBinaryData::PTSansRegular_ttf,
                                                            FerroxBinaryData::PTSansRegular_ttfSize);
    return face;
}

juce::Typeface::Ptr boldTypeface()
{
    static const juce::Typeface::Ptr face = createFromData (FerroxBinaryData::PTSansBold_ttf,
                                                            FerroxBinaryData::PTSansBold_ttfSize);
    return face;
}

juce::Typeface::Ptr iconTypeface()
{
    static const juce::Typeface::Ptr face = createFromData (FerroxBinaryData::fontawesomewebfont_ttf,
                                                            FerroxBinaryData::fontawesomewebfont_ttfSize);
    return face;
}

juce::Font makeFont (const juce::Typeface::Ptr& face, float height)
{
    return juce::Font (face).withHeight (height);
}
