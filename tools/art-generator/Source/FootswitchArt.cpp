#include "FootswitchArt.h"

#include "Layout.h"
#include "Noise.h"
#include "Raster.h"
#include "Relief.h"

namespace ferroxart::footswitchArt
{
namespace
{
    constexpr int supersampling = 3;
    constexpr float washerRadius = 52.0f;
    constexpr float nutApothem = 37.0f;        // half the width across the nut's flats
    constexpr float nutTopRadius = 37.5f;      // flat top of the nut; the chamfer only cuts its corners
    constexpr float bushingRadius = 31.5f;     // the threaded bushing the cap moves in
    constexpr float nutHeight = 7.0f;

    /** A camera above the pedal sees the far side of a flat chrome face at a slightly different
        angle than the near side; tilting the normal with the distance from the switch's centre
        gives flat chrome the gentle sweep of reflections a photograph shows. */
    Vec3 withViewSweep (Vec3 normal, float dx, float dy)
    {
        constexpr float sweep = 0.009f;
        return (normal + Vec3 { dx * sweep, dy * sweep, 0.0f }).normalised();
    }
    constexpr float nutTurn = 0.21f;           // the nut was tightened to a slight angle

    juce::Point<float> centre()   { return layout::onFootswitch (layout::switchCentre()); }

    /** Distance measure of a hexagon: equals the apothem on its flat sides. */
    float hexagonMeasure (float x, float y)
    {
        const float c = std::cos (nutTurn), s = std::sin (nutTurn);
        const float rx = x * c + y * s;
        const float ry = -x * s + y * c;
        const float cos30 = 0.8660254f;
        return juce::jmax (std::abs (ry), std::abs (rx * cos30 + ry * 0.5f), std::abs (rx * cos30 - ry * 0.5f));
    }

    /** Height of the fixed parts (washer and nut) relative to the enclosure's top. */
    float mountHeight (float x, float y)
    {
        const float dx = x - centre().x;
        const float dy = y - centre().y;
        const float radius = std::hypot (dx, dy);

        const float hexagon = hexagonMeasure (dx, dy);

        if (radius <= bushingRadius)
            return 3.5f;   // the bushing's end, below the nut's top, seen around the cap

        if (hexagon <= nutApothem)
        {
            // Flat top, a conical chamfer that rounds off the corners, and slightly broken edges
            // along the flats so each facet catches or loses the light.
            const float chamfered = juce::jlimit (0.6f, nutHeight, nutHeight - (radius - nutTopRadius) * 0.8f);
            const float edge = juce::jmin (1.0f, (nutApothem - hexagon) / 2.5f);
            return 1.6f + chamfered * std::sqrt (edge);
        }

        if (radius <= washerRadius)
            return 1.6f * juce::jmin (1.0f, (washerRadius - radius) * 0.9f);

        return 0.0f;
    }

    Rgba shadeMount (float x, float y, float brightness)
    {
        const float dx = x - centre().x;
        const float dy = y - centre().y;
        const float radius = std::hypot (dx, dy);

        if (radius > washerRadius)
            return {};

        const auto normal = withViewSweep (lighting::normalOf (mountHeight, x, y, 0.3f), dx, dy);

        if (radius <= bushingRadius)
            return (lighting::chrome (normal) * (0.35f * brightness)).withAlpha (1.0f);

        if (hexagonMeasure (dx, dy) <= nutApothem)
            return (lighting::chrome (normal) * (0.92f * brightness)).withAlpha (1.0f);

        // The washer is stamped steel: duller than the nut, with fine concentric turning marks.
        const float turning = noise::value (radius * 3.0f, 0.5f, 71u);
        const Rgb steel = lighting::chrome (normal) * 0.25f + lighting::paint (Rgb::grey (0.36f), normal, 0.5f, 12.0f, 0.25f) * 0.6f;
        return (steel * ((0.9f + 0.18f * turning) * brightness)).withAlpha (1.0f);
    }

    /** The push button's cap: a polished dome, pressed means sunk lower and narrower. */
    Rgba shadeCap (float x, float y, float capRadius, float brightness)
    {
        const float dx = x - centre().x;
        const float dy = y - centre().y;

        if (std::hypot (dx, dy) > capRadius)
            return {};

        auto height = [capRadius] (float px, float py)
        {
            const float u = juce::jmin (1.0f, std::hypot (px - centre().x, py - centre().y) / capRadius);
            // A flattish crown that rolls over into a rounded edge.
            return 14.0f * std::pow (1.0f - std::pow (u, 3.0f), 0.5f);
        };

        const auto normal = withViewSweep (lighting::normalOf (height, x, y, 0.3f), dx, dy);
        return (lighting::chrome (normal) * brightness).withAlpha (1.0f);
    }

    juce::Image render (bool pressed)
    {
        const int w = layout::footswitch().getWidth();
        const int h = layout::footswitch().getHeight();

        const float mountBrightness = pressed ? 0.9f : 1.0f;
        const float capRadius = pressed ? 26.0f : 29.0f;
        const float capBrightness = pressed ? 0.68f : 1.0f;

        const auto mount = renderSupersampled (w, h, supersampling, [mountBrightness] (float x, float y) { return shadeMount (x, y, mountBrightness); });
        const auto cap = renderSupersampled (w, h, supersampling, [capRadius, capBrightness] (float x, float y) { return shadeCap (x, y, capRadius, capBrightness); });

        auto picture = shadowOf (mount, juce::Colours::black.withAlpha (0.6f), 4.0f, { 4, 6 });
        juce::Graphics g (picture);
        g.drawImageAt (mount, 0, 0);

        // The cap's shadow on the nut: long when it stands up, tucked in when pressed.
        if (pressed)
            g.drawImageAt (shadowOf (cap, juce::Colours::black.withAlpha (0.5f), 1.5f, { 1, 1 }), 0, 0);
        else
            g.drawImageAt (shadowOf (cap, juce::Colours::black.withAlpha (0.7f), 3.0f, { 4, 6 }), 0, 0);

        g.drawImageAt (cap, 0, 0);
        return picture;
    }
}

juce::Image renderUp()
{
    return render (false);
}

juce::Image renderDown()
{
    return render (true);
}
}
