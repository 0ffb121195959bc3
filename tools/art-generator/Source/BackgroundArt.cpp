#include "BackgroundArt.h"

#include "Layout.h"
#include "Noise.h"
#include "Palette.h"
#include "Raster.h"
#include "Relief.h"

namespace ferroxart::backgroundArt
{
namespace
{
    /** Felt-covered board: fine fibres over a broad cloudy unevenness, brightest under the spotlight. */
    juce::Image renderBoard()
    {
        const int w = layout::canvasWidth;
        const int h = layout::canvasHeight;
        const auto base = Rgb::fromColour (palette::stage());
        const juce::Point<float> spot (700.0f, 470.0f);
        const float reach = 820.0f;

        return renderSupersampled (w, h, 1, [&] (float x, float y)
        {
            const float fibres = noise::fractal (x * 0.9f, y * 0.35f, 3, 41u);   // slightly stretched: brushed felt
            const float grain = noise::hashUnit ((int) x, (int) y, 43u);
            const float cloud = noise::fractal (x / 90.0f, y / 90.0f, 4, 47u);

            const float distance = juce::Point<float> (x, y).getDistanceFrom (spot) / reach;
            const float light = 1.25f * std::exp (-distance * distance * 1.6f) + 0.18f;

            const float texture = 0.78f + 0.22f * fibres + 0.08f * (grain - 0.5f) + 0.25f * (cloud - 0.5f);
            return (base * (light * texture)).withAlpha (1.0f);
        });
    }

    /** A tray pressed into the board: darker floor, shadow under its upper lip, a lit lower lip. */
    void drawRecess (juce::Graphics& g, juce::Rectangle<float> area, float corner)
    {
        g.setColour (juce::Colour (0xb0070708));
        g.fillRoundedRectangle (area, corner);

        juce::Path inner;
        inner.addRoundedRectangle (area, corner);

        {
            // Inner shadow along the top and left edges, where the lip blocks the light.
            juce::Graphics::ScopedSaveState state (g);
            g.reduceClipRegion (inner);
            juce::Path rim;
            rim.addRectangle (area.expanded (30.0f));
            rim.addRoundedRectangle (area.translated (3.0f, 4.0f), corner);
            rim.setUsingNonZeroWinding (false);
            juce::DropShadow (juce::Colours::black.withAlpha (0.85f), 8, {}).drawForPath (g, rim);
        }

        g.setColour (juce::Colours::white.withAlpha (0.10f));
        g.drawRoundedRectangle (area.translated (0.0f, 1.0f).expanded (0.5f), corner, 1.0f);
        g.setColour (juce::Colours::black.withAlpha (0.6f));
        g.drawRoundedRectangle (area, corner, 1.0f);
    }

    /** A patch cable: plug barrel at the jack, then a rubber lead curving off the board's edge. */
    void drawCable (juce::Graphics& g, juce::Point<float> jack, float direction, juce::Point<float> exit)
    {
        const float barrel = 44.0f;
        const float boot = 26.0f;
        const auto barrelEnd = jack + juce::Point<float> (direction * barrel, 0.0f);
        const auto bootEnd = barrelEnd + juce::Point<float> (direction * boot, 0.0f);

        juce::Path lead;
        lead.startNewSubPath (bootEnd);
        lead.cubicTo (bootEnd + juce::Point<float> (direction * 140.0f, 0.0f),
                      exit + juce::Point<float> (-direction * 220.0f, -40.0f),
                      exit);

        const juce::PathStrokeType leadStroke (15.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
        juce::Path plug;
        plug.addRoundedRectangle (juce::Rectangle<float> (jack, bootEnd).expanded (0.0f, 10.0f), 4.0f);

        // Shadows first, cast down and right like everything else.
        {
            juce::Path shadowShape;
            leadStroke.createStrokedPath (shadowShape, lead);
            shadowShape.addPath (plug);
            juce::DropShadow (juce::Colours::black.withAlpha (0.8f), 12, { 6, 10 }).drawForPath (g, shadowShape);
        }

        // Rubber lead: near black with a soft highlight along its upper side.
        g.setColour (juce::Colour (0xff0d0d0e));
        g.strokePath (lead, leadStroke);
        g.setColour (juce::Colours::white.withAlpha (0.13f));
        g.strokePath (lead, juce::PathStrokeType (3.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded),
                      juce::AffineTransform::translation (-1.5f, -3.5f));

        // Chrome barrel, lit from above.
        const juce::Rectangle<float> barrelArea (juce::jmin (jack.x, barrelEnd.x), jack.y - 9.0f, barrel, 18.0f);
        juce::ColourGradient chrome (juce::Colour (0xfff2f3f5), 0.0f, barrelArea.getY(), juce::Colour (0xff1e1f22), 0.0f, barrelArea.getBottom(), false);
        chrome.addColour (0.25, juce::Colour (0xffc9ccd2));
        chrome.addColour (0.45, juce::Colour (0xff6a6d74));
        chrome.addColour (0.6, juce::Colour (0xff3a3c41));
        chrome.addColour (0.85, juce::Colour (0xff8d9097));
        g.setGradientFill (chrome);
        g.fillRoundedRectangle (barrelArea, 3.0f);

        // Knurled grip rings on the barrel.
        g.setColour (juce::Colours::black.withAlpha (0.35f));
        for (int i = 0; i < 5; ++i)
        {
            const float x = barrelArea.getX() + barrel * 0.45f + (float) i * 4.0f;
            g.fillRect (x, barrelArea.getY() + 1.0f, 1.2f, barrelArea.getHeight() - 2.0f);
        }

        // Black rubber boot tapering into the lead.
        const juce::Rectangle<float> bootArea (juce::jmin (barrelEnd.x, bootEnd.x), jack.y - 10.0f, boot, 20.0f);
        juce::ColourGradient rubber (juce::Colour (0xff3a3a3d), 0.0f, bootArea.getY(), juce::Colour (0xff060606), 0.0f, bootArea.getBottom(), false);
        g.setGradientFill (rubber);
        g.fillRoundedRectangle (bootArea, 5.0f);
    }
}

juce::Image render()
{
    auto image = renderBoard();
    juce::Graphics g (image);

    // Header strip behind the logo and preset bar, with a fine bevel where it meets the board.
    {
        juce::ColourGradient header (juce::Colour (0xf00b0b0c), 0.0f, 0.0f, juce::Colour (0xd0111113), 0.0f, 90.0f, false);
        g.setGradientFill (header);
        g.fillRect (0, 0, layout::canvasWidth, 90);
        g.setColour (juce::Colours::black.withAlpha (0.7f));
        g.fillRect (0, 90, layout::canvasWidth, 1);
        g.setColour (juce::Colours::white.withAlpha (0.07f));
        g.fillRect (0, 91, layout::canvasWidth, 1);
    }

    drawRecess (g, layout::presetBar().toFloat().expanded (6.0f, 2.0f), 10.0f);

    // The preset name's window is a little deeper than the rest of the rail.
    drawRecess (g, layout::presetMenu().toFloat().reduced (0.0f, 3.0f), 7.0f);

    // Tray for the circuit menu and the small knobs, below the pedal.
    drawRecess (g, layout::bottomRow().toFloat().expanded (16.0f, 8.0f), 12.0f);

    // Patch cables: guitar into the input on the right, amp from the output on the left.
    const auto pedal = layout::pedal().toFloat();
    const float jackY = pedal.getY() + 268.0f;
    drawCable (g, { pedal.getRight() - 6.0f, jackY }, 1.0f, { (float) layout::canvasWidth + 20.0f, 640.0f });
    drawCable (g, { pedal.getX() + 6.0f, jackY }, -1.0f, { -20.0f, 700.0f });

    // Vignette: the board falls off into darkness at the edges of the window.
    {
        juce::ColourGradient vignette (juce::Colours::transparentBlack, 700.0f, 500.0f,
                                       juce::Colours::black.withAlpha (0.7f), 0.0f, -120.0f, true);
        vignette.addColour (0.55, juce::Colours::black.withAlpha (0.12f));
        g.setGradientFill (vignette);
        g.fillRect (0, 0, layout::canvasWidth, layout::canvasHeight);
    }

    return image;
}
}
