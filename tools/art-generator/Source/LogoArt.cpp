/*
 * Builds the maker's logo as SVG text made of paths, and rasterises SVG text back into an image.
 * createSvg turns strings into glyph outlines and hexagons into polygons. It scales and moves each
 * shape to fixed heights in the view box, then places the divider and product name from the
 * wordmark's measured right edge. Each shape is written out with its fill colour. renderSvg parses
 * the text with JUCE's XML and SVG readers and draws it fitted and centred, throwing if either
 * reader fails.
 */
#include "LogoArt.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <stdexcept>

#include "Palette.h"
#include "SvgPath.h"

namespace ferroxart::logoArt
{
namespace
{
    juce::Path textOutline (const juce::Font& font, const juce::String& text, float kerning)
    {
        // The kerning is set on a copy, so the caller's font is left unchanged.
        auto spaced = font;
        spaced.setExtraKerningFactor (kerning);
        juce::GlyphArrangement glyphs;
        glyphs.addLineOfText (spaced, text, 0.0f, 0.0f);
        juce::Path path;
        glyphs.createPath (path);
        return path;
    }

    /** A pointy-topped hexagon (the nut of a stomp switch) around a centre. */
    juce::Path hexagon (juce::Point<float> centre, float radius)
    {
        juce::Path path;

        for (int i = 0; i < 6; ++i)
        {
            // The angle advances 60° per vertex. For i = 0 the point is (0, −radius), straight
            // above the centre, which gives the pointy top.
            const float angle = juce::MathConstants<float>::pi / 3.0f * (float) i;
            const auto p = centre + juce::Point<float> (std::sin (angle), -std::cos (angle)) * radius;

            if (i == 0)
                path.startNewSubPath (p);
            else
                path.lineTo (p);
        }

        path.closeSubPath();
        return path;
    }

    /** Moves a path so its bounds start at (x, y) after scaling to the given height. */
    juce::Path placed (juce::Path path, float x, float top, float height)
    {
        const auto bounds = path.getBounds();
        // Only the height sets the scale, so the width follows in proportion.
        const float scale = height / bounds.getHeight();
        path.applyTransform (juce::AffineTransform::translation (-bounds.getX(), -bounds.getY())
                                 .scaled (scale)
                                 .translated (x, top));
        return path;
    }

    juce::String hex (juce::Colour c)
    {
        return "#" + c.toDisplayString (false).toLowerCase();
    }

    juce::String svgPath (const juce::Path& path, juce::Colour colour, bool evenOdd)
    {
        // The even-odd rule is what turns a nested subpath, such as the emblem's inner hexagon,
        // into a hole.
        return "  <path fill=\"" + hex (colour) + "\"" + (evenOdd ? " fill-rule=\"evenodd\"" : "")
             + " d=\"" + toSvgPathData (path) + "\"/>\n";
    }
}

juce::String createSvg (const ArtFonts& fonts)
{
    const auto cream = palette::windowLight();
    const auto oxide = juce::Colour (0xffd4573a);   // the enclosure's red, lifted to read on dark grounds
    const float h = (float) viewHeight;

    // Emblem: a hex nut with a Q cut through it, so the window shows through.
    const juce::Point<float> emblemCentre (h * 0.5f, h * 0.5f);
    // With h = 134 the outer hexagon has radius 65 and the inner one 53. Under even-odd filling
    // this leaves a ring 12 units thick.
    auto emblem = hexagon (emblemCentre, h * 0.5f - 2.0f);
    emblem.addPath (hexagon (emblemCentre, h * 0.5f - 14.0f));
    // The Q is first set 74 high at the origin. It is then centred horizontally on the emblem,
    // with its top at 67 − 41 = 26. It spans 26 to 100, so it sits 4 units above the emblem's
    // centre.
    auto emblemQ = placed (textOutline (fonts.bold (100.0f), "Q", 0.0f), 0.0f, 0.0f, 74.0f);
    emblemQ.applyTransform (juce::AffineTransform::translation (emblemCentre.x - emblemQ.getBounds().getCentreX(),
                                                                emblemCentre.y - 37.0f - 4.0f));

    // Wordmark: "Quorvia" on a common baseline with the product name stacked to its right.
    const float wordX = h + 24.0f;
    auto word = textOutline (fonts.bold (150.0f), "Quorvia", 0.0f);
    const auto wordBounds = word.getBounds();
    // The wordmark is scaled to 104 high with its top at 8, so it spans y = 8 to 112.
    const float wordScale = 104.0f / wordBounds.getHeight();
    word.applyTransform (juce::AffineTransform::translation (-wordBounds.getX(), -wordBounds.getY())
                             .scaled (wordScale)
                             .translated (wordX, 8.0f));

    // The divider is placed from the wordmark's transformed bounds, so a wider word pushes the
    // divider and product name right. The bar runs from 18 to h − 18 = 116.
    const float dividerX = word.getBounds().getRight() + 22.0f;
    juce::Path divider;
    divider.addRectangle (dividerX, 18.0f, 4.0f, h - 36.0f);

    const float nameX = dividerX + 26.0f;
    const float nameWidth = (float) viewWidth - nameX - 2.0f;
    auto ferrox = textOutline (fonts.bold (60.0f), "FERROX", 0.08f);
    auto stomp = textOutline (fonts.bold (60.0f), "STOMP", 0.30f);

    auto fitLine = [&] (juce::Path& line, float top, float height)
    {
        const auto b = line.getBounds();
        // The smaller of the height-fit and width-fit scales is used, so a line never exceeds its
        // height or nameWidth. Its top-left is then set to (nameX, top).
        const float scale = juce::jmin (height / b.getHeight(), nameWidth / b.getWidth());
        line.applyTransform (juce::AffineTransform::translation (-b.getX(), -b.getY()).scaled (scale).translated (nameX, top));
    };

    // FERROX occupies at most y = 22 to 64, and STOMP at most y = 76 to 112.
    fitLine (ferrox, 22.0f, 42.0f);
    fitLine (stomp, 76.0f, 36.0f);

    juce::String svg;
    // The paths are written in painting order, so the Q covers the emblem's ring and the ink shows
    // through the hole in it.
    svg << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" << viewWidth << "\" height=\"" << viewHeight
        << "\" viewBox=\"0 0 " << viewWidth << " " << viewHeight << "\">\n"
        << "  <title>Quorvia - Ferrox Stomp</title>\n"
        << svgPath (emblem, cream, true)
        << svgPath (emblemQ, oxide, false)
        << svgPath (word, cream, false)
        << svgPath (divider, oxide, false)
        << svgPath (ferrox, cream, false)
        << svgPath (stomp, oxide, false)
        << "</svg>\n";
    return svg;
}

juce::Image renderSvg (const juce::String& svgText, int width, int height)
{
    auto xml = juce::parseXML (svgText);
    std::unique_ptr<juce::Drawable> drawable;

    // The SVG reader is only called on a successfully parsed document. A parse failure leaves
    // drawable null and reaches the throw below.
    if (xml != nullptr)
        drawable = juce::Drawable::createFromSVG (*xml);

    if (drawable == nullptr)
        throw std::runtime_error ("JUCE cannot read the logo SVG");

    juce::Image image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    juce::Graphics g (image);
    // Centred placement scales uniformly, so a target whose aspect differs from 722:134 leaves
    // transparent margins.
    drawable->drawWithin (g, juce::Rectangle<float> ((float) width, (float) height), juce::RectanglePlacement::centred, 1.0f);
    return image;
}
}
