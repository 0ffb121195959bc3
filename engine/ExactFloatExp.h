#pragma once

#include <algorithm>
#include <cmath>

/** (float) std::exp (x), bit for bit, without calling exp when |x| is small.

    For |x| <= 1/16 a Taylor series of degree nine gives exp(x) in double to far better than 1e-14
    relative (truncation below 1e-18, rounding of the Horner steps a few 1e-16), and glibc's exp is
    within one double ulp of the true value. So when every double within 1e-13 relative of the series
    value rounds to the same float, glibc's result rounds to that float too, and the series value is
    returned. Only when it lies that close to a halfway point between two floats (about one argument
    in a few hundred thousand), or |x| is larger, or x is not a number, does the call go to std::exp.
*/
namespace exact_float_exp_detail
{
    constexpr double smallArgument = 0.0625;
    constexpr double margin = 1e-13;

    inline double series (double x) noexcept
    {
        constexpr double c2 = 1.0 / 2.0, c3 = 1.0 / 6.0, c4 = 1.0 / 24.0, c5 = 1.0 / 120.0, c6 = 1.0 / 720.0,
                         c7 = 1.0 / 5040.0, c8 = 1.0 / 40320.0, c9 = 1.0 / 362880.0;

        return 1.0 + x * (1.0 + x * (c2 + x * (c3 + x * (c4 + x * (c5 + x * (c6 + x * (c7 + x * (c8 + x * c9))))))));
    }

    /** True when the series value of x is known to round to the same float as glibc's exp (x). */
    inline bool seriesRoundsExactly (double x, double seriesValue, float rounded) noexcept
    {
        return x >= -smallArgument && x <= smallArgument
            && static_cast<float> (seriesValue * (1.0 - margin)) == rounded
            && static_cast<float> (seriesValue * (1.0 + margin)) == rounded;
    }
}

inline float exactFloatExp (double x) noexcept
{
    using namespace exact_float_exp_detail;

    if (x >= -smallArgument && x <= smallArgument)
    {
        const double value = series (x);
        const float rounded = static_cast<float> (value);

        if (seriesRoundsExactly (x, value, rounded))
            return rounded;
    }

    return static_cast<float> (std::exp (x));
}

/** exactFloatExp of every element. The series runs over a stretch of the array first, in a loop without
    branches that the compiler turns into vector code; each element then either keeps the series' rounding or,
    where the shortcut cannot answer, goes to std::exp exactly as the single version does. */
inline void exactFloatExp (const double* x, float* result, int count) noexcept
{
    using namespace exact_float_exp_detail;
    constexpr int chunk = 64;

    for (int start = 0; start < count; start += chunk)
    {
        const int n = std::min (chunk, count - start);
        const double* in = x + start;
        float* out = result + start;
        double values[chunk];

        for (int i = 0; i < n; ++i)
            values[i] = series (in[i]);

        for (int i = 0; i < n; ++i)
        {
            const float rounded = static_cast<float> (values[i]);
            out[i] = seriesRoundsExactly (in[i], values[i], rounded) ? rounded : static_cast<float> (std::exp (in[i]));
        }
    }
}
