#pragma once

#include <algorithm>
#include <vector>

/** The exact result the fast convolution is held to: output sample n of x convolved with the taps, as a plain
    direct-form sum in double (silence before x[0]). */
inline double exactConvolutionAt (const float* taps, int numTaps, const std::vector<float>& x, int n)
{
    double sum = 0.0;
    const int last = std::min (numTaps - 1, n);

    for (int k = 0; k <= last; ++k)
        sum += (double) taps[k] * (double) x[(size_t) (n - k)];

    return sum;
}

/** How far a fast result is from the exact one, against the allowed error 1e-5 x max (1, |exact|): at most 1
    when the sample is within it. */
inline double deviationRatio (float fast, double exact)
{
    return std::abs ((double) fast - exact) / (1.0e-5 * std::max (1.0, std::abs (exact)));
}
