#include "editor/lookandfeel/EmbeddedTypefaces.h"

#include "FerroxBinaryData.h"

namespace
{
    juce::Typeface::Ptr createFromData (const char* data, int size)
    {
        return juce::Typeface::createSystemTypefaceFor (data, static_cast<size_t> (size));
    }

    /** Holds the three faces from the first use until JUCE shuts down (when the host unloads the last instance),
        so every editor of every instance shares them. Going with JUCE's other shutdown-time objects, rather than
        with the process's static destructors, releases them before JUCE's leak checks run. */
    class EmbeddedTypefaceCache : public juce::DeletedAtShutdown
    {
    public:
        EmbeddedTypefaceCache()
            : regular (createFromData (FerroxBinaryData::PTSansRegular_ttf, FerroxBinaryData::PTSansRegular_ttfSize)),
              bold (createFromData (FerroxBinaryData::PTSansBold_ttf, FerroxBinaryData::PTSansBold_ttfSize)),
              icon (createFromData (FerroxBinaryData::fontawesomewebfont_ttf, FerroxBinaryData::fontawesomewebfont_ttfSize))
        {
        }

        ~EmbeddedTypefaceCache() override
        {
            clearSingletonInstance();
        }

        const juce::Typeface::Ptr regular, bold, icon;

        JUCE_DECLARE_SINGLETON (EmbeddedTypefaceCache, false)
    };

    JUCE_IMPLEMENT_SINGLETON (EmbeddedTypefaceCache)
}

// getInstance builds the cache under a lock the first time, so two editors opening at once share one set of faces.

juce::Typeface::Ptr regularTypeface()
{
    return EmbeddedTypefaceCache::getInstance()->regular;
}

juce::Typeface::Ptr boldTypeface()
{
    return EmbeddedTypefaceCache::getInstance()->bold;
}

juce::Typeface::Ptr iconTypeface()
{
    return EmbeddedTypefaceCache::getInstance()->icon;
}

juce::Font makeFont (const juce::Typeface::Ptr& face, float height)
{
    return juce::Font (face).withHeight (height);
}
