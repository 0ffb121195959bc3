/*
 * Renders the power LED as a two-frame strip. A radial height profile (flat outside the bezel, a
 * rounded bezel ring, a domed lens) is turned into surface normals. Each sample is shaded as
 * chrome on the bezel, or as a glowing or dark red lens with a specular highlight, and the result
 * is supersampled. renderFrame puts a drop shadow under the LED and, for the lit frame, a glow
 * under it and a bloom over the lens. renderStrip stacks the lit frame above the dark one.
 */
#include "LedArt.h"

#include "Layout.h"
#include "Raster.h"
#include "Relief.h"

namespace ferroxart::ledArt
{
namespace
{
    // 15.5 is the middle of a frame 31 units wide, so the LED sits centred between pixels 15 and
    // 16.
    constexpr float centre = 15.5f;
    constexpr float lensRadius = 7.2f;
    constexpr float bezelRadius = 10.5f;
    constexpr int supersampling = 6;

    float heightAt (float radius)
    {
        if (radius > bezelRadius)
            return 0.0f;

        if (radius > lensRadius)
        {
            // A chrome bezel with a rounded profile.
            const float t = (radius - lensRadius) / (bezelRadius - lensRadius);
            // The sine argument runs from 0.1π at the lens edge to π at the outer edge. Height
            // starts near 1.81, peaks at 3.6 where t ≈ 0.44, and falls to 1.0 at the bezel rim.
            return 1.0f + 2.6f * std::sin (juce::MathConstants<float>::pi * juce::jmin (1.0f, t * 0.9f + 0.1f));
        }

        // The lens is a clear dome.
        const float u = radius / lensRadius;
        // The dome is 5.5 high at the centre (u = 0) and 2.0 at the lens edge (u = 1).
        return 2.0f + 3.5f * std::sqrt (juce::jmax (0.0f, 1.0f - u * u));
    }

    Rgba shadeLed (float x, float y, bool lit)
    {
        const float radius = std::hypot (x - centre, y - centre);

        if (radius > bezelRadius)
            return {};

        // normalOf samples this radial profile at neighbouring points, so the normal follows the
        // same bezel and dome shapes that heightAt defines.
        auto height = [] (float px, float py) { return heightAt (std::hypot (px - centre, py - centre)); };
        const auto normal = lighting::normalOf (height, x, y, 0.15f);

        if (radius > lensRadius)
            return lighting::chrome (normal).withAlpha (1.0f);

        const float u = radius / lensRadius;
        Rgb colour;

        if (lit)
        {
            // The die glows white-hot in the middle and saturates to red towards the lens edge.
            const Rgb hot { 1.0f, 0.78f, 0.62f };
            const Rgb red { 1.0f, 0.10f, 0.05f };
            // At u = 0 the colour is pure hot and unscaled. At u = 0.5 it is mixed 0.8 towards red
            // and scaled by 0.9375. From u = 0.625 outwards it is fully red and only dims.
            colour = hot.mixedWith (red, juce::jmin (1.0f, u * 1.6f)) * (1.0f - 0.25f * u * u);
        }
        else
        {
            colour = lighting::paint ({ 0.26f, 0.035f, 0.03f }, normal, 0.35f, 20.0f, 0.0f);
        }

        // The glossy lens reflects the key light either way.
        colour = colour + Rgb::grey (0.9f * lighting::specular (normal, 80.0f));
        return colour.withAlpha (1.0f);
    }

    juce::Image renderFrame (bool lit)
    {
        const int size = layout::ledFrameSize;
        auto led = renderSupersampled (size, size, supersampling, [lit] (float x, float y) { return shadeLed (x, y, lit); });
        // The shadow image becomes the frame itself, and the LED is drawn onto it later, so the
        // shadow always lies underneath.
        auto frame = shadowOf (led, juce::Colours::black.withAlpha (0.65f), 1.1f, { 1, 1 });

        juce::Graphics g (frame);

        if (lit)
        {
            // Light spilling out around the bezel onto the box.
            juce::ColourGradient glow (juce::Colour (0xc0ff2a10), centre, centre,
                                       juce::Colour (0x00ff2a10), centre + 15.5f, centre, true);
            glow.addColour (0.45, juce::Colour (0x80ff2a10));
            g.setGradientFill (glow);
            g.fillEllipse (0.0f, 0.0f, (float) size, (float) size);
        }

        g.drawImageAt (led, 0, 0);

        if (lit)
        {
            // A little bloom over the lens itself.
            juce::ColourGradient bloom (juce::Colour (0x60ff6040), centre, centre,
                                        juce::Colour (0x00ff2a10), centre + lensRadius + 2.0f, centre, true);
            g.setGradientFill (bloom);
            g.fillEllipse (centre - lensRadius - 2.0f, centre - lensRadius - 2.0f, (lensRadius + 2.0f) * 2.0f, (lensRadius + 2.0f) * 2.0f);
        }

        return frame;
    }
}

juce::Image renderStrip()
{
    const int size = layout::ledFrameSize;
    // The strip is cleared to transparent, one frame tall per frame. The lit frame goes at y = 0
    // and the dark frame at y = size, the order the editor depends on.
    juce::Image strip (juce::Image::ARGB, size, size * layout::ledFrameCount, true, juce::SoftwareImageType());
    juce::Graphics g (strip);
    g.drawImageAt (renderFrame (true), 0, 0);
    g.drawImageAt (renderFrame (false), 0, size);
    return strip;
}
}
