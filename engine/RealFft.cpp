#include "engine/RealFft.h"

#include <cmath>

RealFft::RealFft (int fftSize)
    : size (fftSize),
      half (fftSize / 2),
      fft (juce::roundToInt (std::log2 (fftSize / 2))),
      cosines ((size_t) half),
      sines ((size_t) half),
      packed ((size_t) half),
      transformed ((size_t) half)
{
    jassert (juce::isPowerOfTwo (fftSize) && fftSize >= 4);

    for (int k = 0; k < half; ++k)
    {
        const double angle = juce::MathConstants<double>::twoPi * k / size;
        cosines[(size_t) k] = (float) std::cos (angle);
        sines[(size_t) k] = (float) std::sin (angle);
    }
}

void RealFft::forward (const float* samples, float* re, float* im) const noexcept
{
    // Even samples as the real parts, odd ones as the imaginary parts: one complex transform of half the size.
    const auto* z = reinterpret_cast<const Complex*> (samples);
    fft.perform (z, transformed.data(), false);

    const auto* t = transformed.data();
    re[0] = t[0].real() + t[0].imag();
    im[0] = t[0].real() - t[0].imag();

    for (int k = 1; k < half; ++k)
    {
        // E = (Z[k] + conj Z[M-k]) / 2 is the even samples' spectrum, O = (Z[k] - conj Z[M-k]) / 2i the odd ones';
        // bin k of the whole is E + e^(-2 pi i k / N) O.
        const float ar = t[k].real(), ai = t[k].imag();
        const float br = t[half - k].real(), bi = -t[half - k].imag();
        const float er = 0.5f * (ar + br), ei = 0.5f * (ai + bi);
        const float or_ = 0.5f * (ai - bi), oi = -0.5f * (ar - br);
        const float c = cosines[(size_t) k], s = sines[(size_t) k];
        re[k] = er + (c * or_ + s * oi);
        im[k] = ei + (c * oi - s * or_);
    }
}

void RealFft::inverseScaledBySize (const float* re, const float* im, float* samples) const noexcept
{
    // Rebuild the half-size complex spectrum Z = E + i O of (even + i odd), conjugated so that JUCE's forward
    // transform gives the inverse without its 1 / n pass; the 1 / 2 of E and O is left out, hence the scale.
    auto* z = packed.data();
    const float dc = re[0], nyquist = im[0];
    z[0] = { dc + nyquist, -(dc - nyquist) };

    for (int k = 1; k < half; ++k)
    {
        const float ar = re[k], ai = im[k];
        const float br = re[half - k], bi = -im[half - k];
        const float er = ar + br, ei = ai + bi;
        const float dr = ar - br, di = ai - bi;
        const float c = cosines[(size_t) k], s = sines[(size_t) k];
        const float or_ = dr * c - di * s, oi = dr * s + di * c;
        z[k] = { er - oi, -(ei + or_) };
    }

    fft.perform (z, reinterpret_cast<Complex*> (samples), false);

    for (int n = 1; n < size; n += 2)
        samples[n] = -samples[n];
}
