#include "PedalArt.h"

#include "Layout.h"
#include "Noise.h"
#include "Palette.h"
#include "Raster.h"
#include "Relief.h"

namespace ferroxart::pedalArt
{
namespace
{
    constexpr int supersampling = 2;
    constexpr int inkScale = supersampling;   // the printing is drawn at the sampling resolution
    constexpr float cornerRadius = 30.0f;
    constexpr float bevelWidth = 15.0f;
    constexpr float bevelHeight = 12.0f;
    constexpr float hammerCell = 10.0f;       // size of one hammer dimple in pixels

    /** The box's top outline inside the picture; the margin right and below holds its shadow. */
    juce::Rectangle<float> bodyBounds()   { return { 12.0f, 8.0f, 471.0f, 854.0f }; }

    float signedDistanceToBody (float x, float y)
    {
        const auto b = bodyBounds();
        const float halfW = b.getWidth() * 0.5f - cornerRadius;
        const float halfH = b.getHeight() * 0.5f - cornerRadius;
        const float qx = std::abs (x - b.getCentreX()) - halfW;
        const float qy = std::abs (y - b.getCentreY()) - halfH;
        const float outside = std::hypot (juce::jmax (qx, 0.0f), juce::jmax (qy, 0.0f));
        return outside + juce::jmin (juce::jmax (qx, qy), 0.0f) - cornerRadius;
    }

    /** Hammertone: overlapping shallow dimples of two sizes with a broad mottle. */
    float hammerHeight (float x, float y)
    {
        const auto coarse = noise::cellular (x / hammerCell, y / hammerCell, 11u);
        const auto fine = noise::cellular (x / (hammerCell * 0.45f) + 3.3f, y / (hammerCell * 0.45f) - 1.7f, 23u);
        const float mottle = noise::fractal (x / 60.0f, y / 60.0f, 3, 5u);
        return 0.45f * coarse.nearest * coarse.nearest
             + 0.15f * fine.nearest * fine.nearest
             + 0.9f * mottle;
    }

    float bodyHeight (float x, float y)
    {
        const float inset = -signedDistanceToBody (x, y);

        if (inset <= 0.0f)
            return 0.0f;

        // The rounded edge of the casting: a quarter circle from the side wall up to the top.
        const float t = juce::jmin (1.0f, inset / bevelWidth);
        const float edge = bevelHeight * std::sqrt (1.0f - (1.0f - t) * (1.0f - t));
        return edge + hammerHeight (x, y) * juce::jmin (1.0f, inset / 8.0f);
    }

    /** Reads the premultiplied printing at a sample position. */
    struct InkLayer
    {
        explicit InkLayer (const juce::Image& image)
            : data (image, juce::Image::BitmapData::readOnly), width (image.getWidth()), height (image.getHeight()) {}

        Rgba at (float x, float y) const
        {
            const int ix = juce::jlimit (0, width - 1, (int) (x * (float) inkScale));
            const int iy = juce::jlimit (0, height - 1, (int) (y * (float) inkScale));
            const auto p = *reinterpret_cast<const juce::PixelARGB*> (data.getPixelPointer (ix, iy));
            return { p.getRed() / 255.0f, p.getGreen() / 255.0f, p.getBlue() / 255.0f, p.getAlpha() / 255.0f };
        }

        juce::Image::BitmapData data;
        int width, height;
    };

    Rgba shadeBody (float x, float y, const InkLayer& ink)
    {
        if (signedDistanceToBody (x, y) > 0.0f)
            return {};

        const auto normal = lighting::normalOf (bodyHeight, x, y, 0.5f);
        const auto paint = Rgb::fromColour (palette::enclosurePaint());

        // Metallic flakes in the paint: tiny random mirrors that sparkle where they face the light.
        const float flake = noise::hashUnit ((int) (x * 2.0f), (int) (y * 2.0f), 3u);
        const float sparkle = flake > 0.93f ? (flake - 0.93f) / 0.07f : 0.0f;

        const auto printed = ink.at (x, y);
        const float bare = 1.0f - printed.a;

        // Ink is flat and matt; the bare paint has a soft metallic sheen.
        const Rgb albedo = paint * bare + Rgb { printed.r, printed.g, printed.b };
        const float light = 0.32f + 0.68f * lighting::diffuse (normal) / lighting::towardsLight().z;
        const float sheen = lighting::specular (normal, 30.0f) * (0.34f * bare + 0.10f * printed.a)
                          + lighting::specular (normal, 5.0f) * 0.10f * bare;
        const Rgb sheenColour = Rgb::grey (1.0f).mixedWith (paint * 2.2f, 0.5f);

        // The key light falls off gently across the box, brightest at its top-left corner.
        const float falloff = 1.08f - 0.16f * juce::jlimit (0.0f, 1.0f, (x / 495.0f + y / 879.0f) * 0.5f);

        Rgb colour = albedo * (light * falloff) + sheenColour * sheen + Rgb::grey (0.35f * sparkle * bare * lighting::specular (normal, 4.0f));
        return colour.withAlpha (1.0f);
    }

    /** Dots around a knob's travel, from 7:30 to 4:30, bigger at both ends. */
    void printKnobScale (juce::Graphics& g, juce::Point<float> centre)
    {
        constexpr int steps = 11;

        for (int i = 0; i < steps; ++i)
        {
            const float angle = juce::MathConstants<float>::pi * (-0.75f + 1.5f * (float) i / (float) (steps - 1));
            const bool end = i == 0 || i == steps - 1;
            const float radius = end ? 2.3f : 1.5f;
            const auto p = centre + juce::Point<float> (std::sin (angle), -std::cos (angle)) * 45.0f;
            g.fillEllipse (p.x - radius, p.y - radius, radius * 2.0f, radius * 2.0f);
        }
    }

    void printText (juce::Graphics& g, const juce::String& text, juce::Font font, float kerning,
                    juce::Rectangle<float> area, juce::Justification justification = juce::Justification::centred)
    {
        font.setExtraKerningFactor (kerning);
        g.setFont (font);
        g.drawText (text, area, justification, false);
    }

    /** Everything screen-printed on the box, in pedal picture coordinates. */
    void printArtwork (juce::Graphics& g, const ArtFonts& fonts)
    {
        const auto ink = palette::printInk();
        const auto body = bodyBounds();
        const float centreX = body.getCentreX();

        // Knob legends and scales, lined up with the knobs the editor places.
        const std::pair<juce::Rectangle<int>, const char*> knobs[] = {
            { layout::levelKnob(), "LEVEL" }, { layout::lowKnob(), "LOW" },
            { layout::highKnob(), "HIGH" },  { layout::distKnob(), "DIST" } };

        for (const auto& [bounds, legend] : knobs)
        {
            const auto onPedal = layout::onPedal (bounds).toFloat();
            const auto centre = juce::Point<float> (onPedal.getCentreX(), onPedal.getY() + 50.0f);
            g.setColour (ink);
            printKnobScale (g, centre);
            printText (g, legend, fonts.bold (21.0f), 0.12f, { centre.x - 60.0f, onPedal.getBottom() - 6.0f, 120.0f, 24.0f });
        }

        // The name band: a black panel with a cream keyline, the name reversed out of it.
        const juce::Rectangle<float> band (body.getX() + 26.0f, 308.0f, body.getWidth() - 52.0f, 168.0f);
        g.setColour (palette::bandInk());
        g.fillRoundedRectangle (band, 10.0f);
        g.setColour (ink);
        g.drawRoundedRectangle (band.reduced (6.0f), 6.0f, 2.0f);

        g.setColour (ink);
        printText (g, "FERROX", fonts.bold (104.0f), 0.06f, { band.getX(), band.getY() + 12.0f, band.getWidth(), 100.0f });

        const float ruleY = band.getY() + 128.0f;
        g.setColour (juce::Colour (0xffd4573a));
        printText (g, "STOMP", fonts.bold (30.0f), 0.55f, { band.getX(), ruleY - 16.0f, band.getWidth(), 32.0f });
        g.fillRect (band.getX() + 34.0f, ruleY - 1.5f, 88.0f, 3.0f);
        g.fillRect (band.getRight() - 34.0f - 88.0f, ruleY - 1.5f, 88.0f, 3.0f);

        g.setColour (ink.withAlpha (0.9f));
        printText (g, "HEAVY METAL DISTORTION", fonts.regular (17.0f), 0.32f, { body.getX(), band.getBottom() + 10.0f, body.getWidth(), 22.0f });

        // A ring around the stomp switch, the way real pedals mark where to step.
        const auto switchCentre = layout::onPedal (layout::switchCentre());
        g.setColour (ink);
        g.drawEllipse (switchCentre.x - 66.0f, switchCentre.y - 66.0f, 132.0f, 132.0f, 2.0f);
        printText (g, "ON / OFF", fonts.bold (15.0f), 0.3f, { centreX - 60.0f, switchCentre.y - 98.0f, 120.0f, 20.0f });

        // Jack legends beside the sockets on either side.
        const float jackY = 268.0f;
        {
            juce::Graphics::ScopedSaveState state (g);
            g.addTransform (juce::AffineTransform::rotation (-juce::MathConstants<float>::halfPi, body.getX() + 22.0f, jackY));
            printText (g, "OUTPUT", fonts.bold (13.0f), 0.25f, { body.getX() + 22.0f - 40.0f, jackY - 8.0f, 80.0f, 16.0f });
        }
        {
            juce::Graphics::ScopedSaveState state (g);
            g.addTransform (juce::AffineTransform::rotation (juce::MathConstants<float>::halfPi, body.getRight() - 22.0f, jackY));
            printText (g, "INPUT", fonts.bold (13.0f), 0.25f, { body.getRight() - 22.0f - 40.0f, jackY - 8.0f, 80.0f, 16.0f });
        }

        // The maker's name at the foot of the box.
        g.setColour (ink.withAlpha (0.92f));
        printText (g, "Quorvia", fonts.bold (26.0f), 0.04f, { body.getX(), body.getBottom() - 60.0f, body.getWidth(), 30.0f });
    }

    juce::Image renderInk (const ArtFonts& fonts, int width, int height)
    {
        juce::Image ink (juce::Image::ARGB, width * inkScale, height * inkScale, true, juce::SoftwareImageType());
        juce::Graphics g (ink);
        g.addTransform (juce::AffineTransform::scale ((float) inkScale));
        printArtwork (g, fonts);
        return ink;
    }

    /** Jack sockets poke out of both side walls; drawn under the box so the wall covers their root. */
    void drawJackNuts (juce::Graphics& g)
    {
        const auto body = bodyBounds();
        const float jackY = 268.0f;
        const float length = 10.0f;
        const float halfHeight = 15.0f;

        for (const float x : { body.getX() - length + 2.0f, body.getRight() - 2.0f })
        {
            const juce::Rectangle<float> nut (x, jackY - halfHeight, length, halfHeight * 2.0f);

            // A hex nut seen side-on from above: bright facet towards the light, dark below.
            juce::ColourGradient facets (juce::Colour (0xffe4e6ea), 0.0f, nut.getY(), juce::Colour (0xff2b2c30), 0.0f, nut.getBottom(), false);
            facets.addColour (0.32, juce::Colour (0xffb9bcc2));
            facets.addColour (0.34, juce::Colour (0xff8c8f96));
            facets.addColour (0.66, juce::Colour (0xff5d6067));
            facets.addColour (0.68, juce::Colour (0xff45474d));
            g.setGradientFill (facets);
            g.fillRoundedRectangle (nut, 1.5f);
        }
    }
}

juce::Image render (const ArtFonts& fonts)
{
    const int w = layout::pedal().getWidth();
    const int h = layout::pedal().getHeight();

    const auto inkImage = renderInk (fonts, w, h);
    const InkLayer ink (inkImage);
    const auto box = renderSupersampled (w, h, supersampling, [&ink] (float x, float y) { return shadeBody (x, y, ink); });

    juce::Image silhouette (juce::Image::ARGB, w, h, true, juce::SoftwareImageType());
    {
        juce::Graphics g (silhouette);
        g.setColour (juce::Colours::black);
        g.fillRoundedRectangle (bodyBounds(), cornerRadius);
    }

    auto picture = shadowOf (silhouette, juce::Colours::black.withAlpha (0.75f), 7.0f, { 6, 9 });
    juce::Graphics g (picture);
    g.drawImageAt (shadowOf (silhouette, juce::Colours::black.withAlpha (0.6f), 2.0f, { 1, 2 }), 0, 0);
    drawJackNuts (g);
    g.drawImageAt (box, 0, 0);
    return picture;
}
}
