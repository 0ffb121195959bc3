#include "Raster.h"

namespace ferroxart
{
Rgba Rgba::fromColour (juce::Colour c)
{
    const float alpha = c.getFloatAlpha();
    return { c.getFloatRed() * alpha, c.getFloatGreen() * alpha, c.getFloatBlue() * alpha, alpha };
}

Rgba Rgba::over (const Rgba& below) const
{
    const float rest = 1.0f - a;
    return { r + below.r * rest, g + below.g * rest, b + below.b * rest, a + below.a * rest };
}

juce::PixelARGB toPixel (const Rgba& colour)
{
    auto toByte = [] (float v)
    {
        return (juce::uint8) juce::jlimit (0, 255, juce::roundToInt (v * 255.0f));
    };

    const auto alpha = toByte (colour.a);

    // Premultiplied channels must never exceed alpha, or JUCE's blending overflows.
    auto channel = [&] (float v) { return juce::jmin (alpha, toByte (v)); };

    return juce::PixelARGB (alpha, channel (colour.r), channel (colour.g), channel (colour.b));
}

namespace
{
    std::vector<float> gaussianKernel (float sigma)
    {
        const int radius = juce::jmax (1, (int) std::ceil (sigma * 3.0f));
        std::vector<float> kernel ((size_t) (2 * radius + 1));
        float sum = 0.0f;

        for (int i = -radius; i <= radius; ++i)
        {
            const float w = std::exp (-(float) (i * i) / (2.0f * sigma * sigma));
            kernel[(size_t) (i + radius)] = w;
            sum += w;
        }

        for (auto& w : kernel)
            w /= sum;

        return kernel;
    }

    /** One pass of a separable blur over four interleaved channels; samples outside count as transparent. */
    void blurPass (const std::vector<float>& in, std::vector<float>& out, int width, int height,
                   const std::vector<float>& kernel, bool horizontal)
    {
        const int radius = (int) kernel.size() / 2;

        for (int y = 0; y < height; ++y)
        {
            for (int x = 0; x < width; ++x)
            {
                float acc[4] = { 0.0f, 0.0f, 0.0f, 0.0f };

                for (int k = -radius; k <= radius; ++k)
                {
                    const int sx = horizontal ? x + k : x;
                    const int sy = horizontal ? y : y + k;

                    if (sx < 0 || sy < 0 || sx >= width || sy >= height)
                        continue;

                    const float w = kernel[(size_t) (k + radius)];
                    const float* s = &in[(size_t) ((sy * width + sx) * 4)];

                    for (int c = 0; c < 4; ++c)
                        acc[c] += s[c] * w;
                }

                float* d = &out[(size_t) ((y * width + x) * 4)];

                for (int c = 0; c < 4; ++c)
                    d[c] = acc[c];
            }
        }
    }
}

juce::Image gaussianBlurred (const juce::Image& source, float sigma)
{
    const int width = source.getWidth();
    const int height = source.getHeight();
    std::vector<float> buffer ((size_t) (width * height * 4));
    std::vector<float> temp (buffer.size());

    {
        const juce::Image::BitmapData pixels (source, juce::Image::BitmapData::readOnly);

        for (int y = 0; y < height; ++y)
        {
            for (int x = 0; x < width; ++x)
            {
                const auto p = pixels.getPixelColour (x, y).getPixelARGB(); // premultiplied
                float* d = &buffer[(size_t) ((y * width + x) * 4)];
                d[0] = p.getRed() / 255.0f;
                d[1] = p.getGreen() / 255.0f;
                d[2] = p.getBlue() / 255.0f;
                d[3] = p.getAlpha() / 255.0f;
            }
        }
    }

    const auto kernel = gaussianKernel (sigma);
    blurPass (buffer, temp, width, height, kernel, true);
    blurPass (temp, buffer, width, height, kernel, false);

    juce::Image result (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    const juce::Image::BitmapData out (result, juce::Image::BitmapData::writeOnly);

    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            const float* s = &buffer[(size_t) ((y * width + x) * 4)];
            *reinterpret_cast<juce::PixelARGB*> (out.getPixelPointer (x, y)) = toPixel ({ s[0], s[1], s[2], s[3] });
        }
    }

    return result;
}

juce::Image shadowOf (const juce::Image& source, juce::Colour colour, float sigma, juce::Point<int> offset)
{
    juce::Image silhouette (juce::Image::ARGB, source.getWidth(), source.getHeight(), true, juce::SoftwareImageType());

    {
        juce::Graphics g (silhouette);
        g.setColour (colour);
        g.drawImageAt (source, offset.x, offset.y, true);
    }

    return gaussianBlurred (silhouette, sigma);
}
}
