#pragma once

#include <juce_graphics/juce_graphics.h>

namespace ferroxart
{
/** A colour with premultiplied alpha in floating point, 0 to 1 per channel.

    Shaders return these so that averaging the samples of one pixel (anti-aliasing by
    supersampling) blends edges correctly.
*/
struct Rgba
{
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;

    static Rgba opaque (float red, float green, float blue)   { return { red, green, blue, 1.0f }; }
    static Rgba fromColour (juce::Colour c);

    Rgba withAlphaMultipliedBy (float factor) const           { return { r * factor, g * factor, b * factor, a * factor }; }
    Rgba& operator+= (const Rgba& other)                      { r += other.r; g += other.g; b += other.b; a += other.a; return *this; }

    /** Porter-Duff "over": this colour painted on top of the one below. */
    Rgba over (const Rgba& below) const;
};

/** Converts a premultiplied float colour into JUCE's premultiplied 8-bit pixel, with rounding. */
juce::PixelARGB toPixel (const Rgba& colour);

/** Fills a new ARGB image by averaging factor x factor samples of the shader in every pixel.

    The shader is called with continuous coordinates in the output image's pixel units and
    returns a premultiplied colour. Supersampling gives smooth edges to shapes described by
    formulas (a knob's rim, the bevel of a box) that the path renderer cannot draw.
*/
template <typename Shader>
juce::Image renderSupersampled (int width, int height, int factor, Shader&& shader)
{
    juce::Image image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);
    const float step = 1.0f / (float) factor;
    const float weight = 1.0f / (float) (factor * factor);

    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            Rgba sum;

            for (int sy = 0; sy < factor; ++sy)
                for (int sx = 0; sx < factor; ++sx)
                    sum += shader ((float) x + ((float) sx + 0.5f) * step,
                                   (float) y + ((float) sy + 0.5f) * step);

            *reinterpret_cast<juce::PixelARGB*> (pixels.getPixelPointer (x, y)) = toPixel (sum.withAlphaMultipliedBy (weight));
        }
    }

    return image;
}

/** Returns a copy of an ARGB image blurred by a Gaussian of the given standard deviation in pixels. */
juce::Image gaussianBlurred (const juce::Image& source, float sigma);

/** Returns a soft shadow of the image's alpha: its shape in the given colour, blurred and moved. */
juce::Image shadowOf (const juce::Image& source, juce::Colour colour, float sigma, juce::Point<int> offset);

/** Multiplies every pixel's alpha (and so its premultiplied colour) by a value from the function of (x, y). */
template <typename AlphaFunction>
void modulateAlpha (juce::Image& image, AlphaFunction&& alphaAt)
{
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readWrite);

    for (int y = 0; y < image.getHeight(); ++y)
    {
        for (int x = 0; x < image.getWidth(); ++x)
        {
            auto* p = reinterpret_cast<juce::PixelARGB*> (pixels.getPixelPointer (x, y));
            p->multiplyAlpha (juce::jlimit (0.0f, 1.0f, (float) alphaAt (x, y)));
        }
    }
}
}
