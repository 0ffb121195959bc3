#pragma once

#include <juce_graphics/juce_graphics.h>

namespace quorvia
{
    /** The small pictures in front of the news menu's entries: a yellow star for our own news, a blue dot for
        unread general news. Sizes are in canvas units, before the menu's icon scale. */
    namespace NewsMenuIcons
    {
        /** A filled five-pointed star, point up, centred: outer radius 0.45 and inner radius 0.2 of the height. */
        juce::Image createStar (juce::Point<float> iconScale);

        /** A filled circle over the whole picture. */
        juce::Image createDot (juce::Point<float> iconScale);

        inline const juce::Colour starColour { 0xffc8c842 };
        inline const juce::Colour dotColour { 0xff42a2c8 };
    }
}
