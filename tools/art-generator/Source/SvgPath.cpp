#include "SvgPath.h"

namespace ferroxart
{
namespace
{
    juce::String number (float v)
    {
        // Two decimals keep the file small; the logo is never shown larger than its view box.
        auto text = juce::String (juce::roundToInt (v * 100.0f) / 100.0, 2);

        while (text.containsChar ('.') && (text.endsWithChar ('0') || text.endsWithChar ('.')))
            text = text.dropLastCharacters (1);

        return text == "-0" ? juce::String ("0") : text;
    }

    juce::String point (float x, float y)
    {
        return number (x) + " " + number (y);
    }
}

juce::String toSvgPathData (const juce::Path& path)
{
    juce::StringArray commands;
    juce::Path::Iterator it (path);

    while (it.next())
    {
        switch (it.elementType)
        {
            case juce::Path::Iterator::startNewSubPath: commands.add ("M" + point (it.x1, it.y1)); break;
            case juce::Path::Iterator::lineTo:          commands.add ("L" + point (it.x1, it.y1)); break;
            case juce::Path::Iterator::quadraticTo:     commands.add ("Q" + point (it.x1, it.y1) + " " + point (it.x2, it.y2)); break;
            case juce::Path::Iterator::cubicTo:         commands.add ("C" + point (it.x1, it.y1) + " " + point (it.x2, it.y2) + " " + point (it.x3, it.y3)); break;
            case juce::Path::Iterator::closePath:       commands.add ("Z"); break;
            default: break;
        }
    }

    return commands.joinIntoString ("");
}
}
