#pragma once

#include <juce_dsp/juce_dsp.h>

#include <vector>

/**
    A real-input FFT of size N computed as a complex juce::dsp::FFT of size N / 2 plus an O(N) pass that
    separates the even and odd samples' spectra: half the work of JUCE's own real-only transform, which runs a
    complex transform of the full size, and no allocation (JUCE's real-only transform takes its scratch space
    from the heap above 32768 points).

    Spectra are stored split into real and imaginary arrays of N / 2 values each, bins 0 to N / 2 - 1; the two
    purely real bins share slot 0: re[0] holds bin 0 and im[0] holds bin N / 2.

    Not thread-safe: the scratch buffers belong to the object.
*/
class RealFft
{
public:
    /** size: a power of two, at least 4. Allocates. */
    explicit RealFft (int size);

    /** The DFT of size real samples, unscaled. */
    void forward (const float* samples, float* re, float* im) const noexcept;

    /** The inverse DFT scaled by size (so inverse (forward (x)) = size * x): callers fold 1 / size into one of
        the factors, which saves a pass over the output. */
    void inverseScaledBySize (const float* re, const float* im, float* samples) const noexcept;

private:
    using Complex = juce::dsp::Complex<float>;

    int size;
    int half;
    juce::dsp::FFT fft;
    std::vector<float> cosines, sines;   // of 2 pi k / size, k < size / 2
    mutable std::vector<Complex> packed, transformed;
};
