#pragma once

#include <cmath>

/** (float) std::exp (x), bit for bit, without calling exp when |x| is small.

    For |x| <= 1/16 a Taylor series of degree nine gives exp(x) in double to far better than 1e-14
    relative (truncation below 1e-18, rounding of the Horner steps a few 1e-16), and glibc's exp is
    within one double ulp of the true value. So when every double within 1e-13 relative of the series
    value rounds to the same float, glibc's result rounds to that float too, and the series value is
    returned. Only when it lies that close to a halfway point between two floats (about one argument
    in a few hundred thousand), or |x| is larger, or x is not a number, does the call go to std::exp.
*/
inline float exactFloatExp (double x) noexcept
{
    constexpr double smallArgument = 0.0625;
    constexpr double margin = 1e-13;

    if (x >= -smallArgument && x <= smallArgument)
    {
        constexpr double c2 = 1.0 / 2.0, c3 = 1.0 / 6.0, c4 = 1.0 / 24.0, c5 = 1.0 / 120.0, c6 = 1.0 / 720.0,
                         c7 = 1.0 / 5040.0, c8 = 1.0 / 40320.0, c9 = 1.0 / 362880.0;

        const double series = 1.0 + x * (1.0 + x * (c2 + x * (c3 + x * (c4 + x * (c5 + x * (c6 + x * (c7 + x * (c8 + x * c9))))))));
        const float rounded = static_cast<float> (series);

        if (static_cast<float> (series * (1.0 - margin)) == rounded && static_cast<float> (series * (1.0 + margin)) == rounded)
            return rounded;
    }

    return static_cast<float> (std::exp (x));
}
