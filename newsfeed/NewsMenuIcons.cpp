/*
 * Draws the star and dot menu icons into transparent ARGB images sized by the icon scale.
 */
#include "newsfeed/NewsMenuIcons.h"

namespace quorvia::NewsMenuIcons
{
    namespace
    {
        juce::Image createClearImage (float width, float height)
        {
            // Sizes truncate and are at least 1: a scale of 0.5 gives a 7 by 7 star image, and a
            // scale of 0 gives a 1 by 1 one.
            return juce::Image (juce::Image::ARGB, juce::jmax (1, static_cast<int> (width)),
                                juce::jmax (1, static_cast<int> (height)), true);
        }
    }

    juce::Image createStar (juce::Point<float> iconScale)
    {
        auto image = createClearImage (15.0f * iconScale.x, 15.0f * iconScale.y);
        const auto height = static_cast<float> (image.getHeight());
        const auto centre = image.getBounds().toFloat().getCentre();

        // Ten vertices, alternating outer and inner, every 36 degrees, the first straight up.
        juce::Path star;
        // Inner and outer radii follow the image height, so a 15-pixel image gets 3 and 6.75.
        star.addStar (centre, 5, 0.2f * height, 0.45f * height);

        juce::Graphics g (image);
        g.setColour (starColour);
        g.fillPath (star);
        return image;
    }

    juce::Image createDot (juce::Point<float> iconScale)
    {
        auto image = createClearImage (8.0f * iconScale.x, 8.0f * iconScale.y);

        juce::Graphics g (image);
        g.setColour (dotColour);
        g.fillEllipse (image.getBounds().toFloat());
        return image;
    }
}
