#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#if defined (__SSE2__) || defined (_M_X64)
 #include <emmintrin.h>
#endif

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

/** exactFloatExp of every element. The series runs over a stretch of the array first, in a loop without branches
    that the compiler turns into vector code; then every element keeps the series' rounding and is marked where the
    shortcut cannot answer, two at a time on SSE2; only the marked elements (about one in a few hundred thousand) go
    to std::exp, exactly as the single version does. */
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

        int first = 0;

       #if defined (__SSE2__) || defined (_M_X64)
        // The same tests as seriesRoundsExactly, two elements at a time; the marks gather in one bit mask.
        std::uint64_t unanswered = 0;
        const __m128d low = _mm_set1_pd (-smallArgument), high = _mm_set1_pd (smallArgument);
        const __m128d below = _mm_set1_pd (1.0 - margin), above = _mm_set1_pd (1.0 + margin);

        for (; first + 2 <= n; first += 2)
        {
            const __m128d value = _mm_loadu_pd (values + first);
            const __m128d argument = _mm_loadu_pd (in + first);
            const __m128 rounded = _mm_cvtpd_ps (value);
            const __m128 roundedBelow = _mm_cvtpd_ps (_mm_mul_pd (value, below));
            const __m128 roundedAbove = _mm_cvtpd_ps (_mm_mul_pd (value, above));
            const __m128 sameRounding = _mm_and_ps (_mm_cmpeq_ps (roundedBelow, rounded), _mm_cmpeq_ps (roundedAbove, rounded));
            const __m128d small = _mm_and_pd (_mm_cmpge_pd (argument, low), _mm_cmple_pd (argument, high));
            const int answered = (_mm_movemask_ps (sameRounding) & 3) & _mm_movemask_pd (small);
            unanswered |= static_cast<std::uint64_t> (answered ^ 3) << first;
            _mm_storel_pi (reinterpret_cast<__m64*> (out + first), rounded);
        }

        for (std::uint64_t marks = unanswered; marks != 0; marks &= marks - 1)
        {
            const int i = __builtin_ctzll (marks);
            out[i] = static_cast<float> (std::exp (in[i]));
        }
       #endif

        for (int i = first; i < n; ++i)
        {
            const float rounded = static_cast<float> (values[i]);
            out[i] = seriesRoundsExactly (in[i], values[i], rounded) ? rounded : static_cast<float> (std::exp (in[i]));
        }
    }
}
