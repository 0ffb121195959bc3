#include "KnobArt.h"

#include "Layout.h"
#include "Palette.h"
#include "Raster.h"
#include "Relief.h"

namespace ferroxart::knobArt
{
namespace
{
    constexpr float centreX = 50.0f;
    constexpr float centreY = 50.0f;
    constexpr float skirtRadius = 37.5f;     // outer edge of the knurled skirt
    constexpr float topRadius = 27.0f;       // the smooth top face inside the skirt
    constexpr int knurlCount = 36;           // ridges around the skirt
    constexpr int supersampling = 4;

    /** Height of the knob in pixels above the pedal, at a point given in polar form around the
        knob's centre; phase is the angle relative to the knob's own rotation. */
    float heightAt (float radius, float phase)
    {
        if (radius > skirtRadius)
            return 0.0f;

        if (radius > topRadius)
        {
            // The skirt slopes down and out, its ridges are rounded peaks with narrow grooves.
            const float t = (radius - topRadius) / (skirtRadius - topRadius);
            const float slope = 3.0f + 8.0f * std::pow (1.0f - t, 1.3f);
            const float ridge = std::sqrt (std::abs (std::sin ((float) knurlCount * phase * 0.5f)));
            const float ridgeDepth = 1.6f * juce::jmin (1.0f, (skirtRadius - radius) * 0.8f);
            const float rim = t > 0.85f ? -8.0f * std::pow ((t - 0.85f) / 0.15f, 2.0f) : 0.0f; // rounded foot
            return slope + ridge * ridgeDepth + rim;
        }

        // Top face: a gentle dome that throws the highlight, rolling off into a chamfer at its edge.
        const float u = radius / topRadius;
        const float dome = 13.0f + 7.0f * (1.0f - u * u);
        const float chamfer = u > 0.88f ? -4.0f * std::pow ((u - 0.88f) / 0.12f, 2.0f) : 0.0f;
        return dome + chamfer;
    }

    /** Shades one sample of the knob turned by the given angle; transparent outside it. */
    Rgba shadeKnob (float x, float y, float rotation)
    {
        const float dx = x - centreX;
        const float dy = y - centreY;
        const float radius = std::hypot (dx, dy);

        if (radius > skirtRadius)
            return {};

        auto height = [rotation] (float px, float py)
        {
            const float rx = px - centreX;
            const float ry = py - centreY;
            // Angle clockwise from 12 o'clock, matching the pointer's convention.
            return heightAt (std::hypot (rx, ry), std::atan2 (rx, -ry) - rotation);
        };

        const auto normal = lighting::normalOf (height, x, y, 0.3f);

        Rgb colour;

        if (radius > topRadius)
        {
            // Satin black plastic on the knurling.
            colour = lighting::paint (Rgb::grey (0.075f), normal, 0.35f, 18.0f, 0.42f);
        }
        else
        {
            // Gloss black top with faint lathe rings that catch the light.
            const float rings = 0.5f + 0.5f * std::sin (radius * 2.6f);
            colour = lighting::paint (Rgb::grey (0.06f), normal, 0.4f, 28.0f, 0.5f + 0.06f * rings)
                   + Rgb::grey (0.012f * rings);
        }

        return colour.withAlpha (1.0f);
    }

    juce::Image renderShadow()
    {
        juce::Image silhouette (juce::Image::ARGB, layout::knobFrameWidth, layout::knobFrameHeight, true, juce::SoftwareImageType());

        {
            juce::Graphics g (silhouette);
            g.setColour (juce::Colours::black);
            g.fillEllipse (centreX - skirtRadius, centreY - skirtRadius, skirtRadius * 2.0f, skirtRadius * 2.0f);
        }

        // A wide soft shadow away from the light, and a tight contact shadow where the knob meets the box.
        auto soft = shadowOf (silhouette, juce::Colours::black.withAlpha (0.55f), 3.6f, { 4, 5 });
        auto contact = shadowOf (silhouette, juce::Colours::black.withAlpha (0.6f), 1.2f, { 1, 2 });

        juce::Graphics g (soft);
        g.drawImageAt (contact, 0, 0);
        return soft;
    }

    /** A broad soft reflection of the key light on the glossy top; it stays put as the knob turns. */
    void drawGloss (juce::Graphics& g)
    {
        const juce::Point<float> spot (centreX - 9.0f, centreY - 10.0f);
        juce::ColourGradient gloss (juce::Colours::white.withAlpha (0.16f), spot,
                                    juce::Colours::white.withAlpha (0.0f), spot + juce::Point<float> (21.0f, 0.0f), true);
        g.setGradientFill (gloss);
        const float r = topRadius - 2.5f;
        g.fillEllipse (centreX - r, centreY - r, r * 2.0f, r * 2.0f);
    }

    void drawPointer (juce::Graphics& g, float angle)
    {
        const juce::Point<float> centre (centreX, centreY);
        const auto direction = juce::Point<float> (std::sin (angle), -std::cos (angle));
        const auto inner = centre + direction * 7.0f;
        const auto outer = centre + direction * (topRadius - 3.5f);
        const juce::PathStrokeType stroke (3.6f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);

        juce::Path line;
        line.startNewSubPath (inner);
        line.lineTo (outer);

        // The line is inlaid: a dark edge on its lower-right side, then the white fill.
        g.setColour (juce::Colours::black.withAlpha (0.55f));
        g.strokePath (line, stroke, juce::AffineTransform::translation (0.5f, 0.7f));
        g.setColour (palette::pointer());
        g.strokePath (line, stroke);
    }
}

float pointerAngle (int frame)
{
    const float turn = juce::MathConstants<float>::pi * 1.5f; // 270 degrees
    return -turn * 0.5f + turn * (float) frame / (float) (layout::knobFrameCount - 1);
}

juce::Image renderFilmStrip()
{
    const int w = layout::knobFrameWidth;
    const int h = layout::knobFrameHeight;
    juce::Image strip (juce::Image::ARGB, w, h * layout::knobFrameCount, true, juce::SoftwareImageType());
    const auto shadow = renderShadow();

    juce::Graphics g (strip);

    for (int frame = 0; frame < layout::knobFrameCount; ++frame)
    {
        const float angle = pointerAngle (frame);
        const auto knob = renderSupersampled (w, h, supersampling, [angle] (float x, float y) { return shadeKnob (x, y, angle); });

        juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (0, frame * h, w, h);
        g.setOrigin (0, frame * h);
        g.drawImageAt (shadow, 0, 0);
        g.drawImageAt (knob, 0, 0);
        drawGloss (g);
        drawPointer (g, angle);
    }

    return strip;
}
}
