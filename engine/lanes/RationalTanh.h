#pragma once

#include "SampleLanes.h"

/**
    tanh as one rational function, for the pedal circuit's chain in double precision.

    tanh (x) / x is an even function, so it is written as a ratio of two polynomials in s = x^2:

        tanh (x) = x * P (s) / Q (s),   tanh (x) / x = P (s) / Q (s),   for |x| <= limit

    with P and Q of degree four, fitted for the smallest largest relative error over 0 <= s <= 81 (Lawson-weighted,
    linearised least squares on 4000 points; P (0) = Q (0) = 1 so that tanh (x) = x exactly for tiny x). Beyond
    |x| = 9, tanh (x) is taken as tanh (+-9), which is 1 to within 3.1e-8, and the saturator takes tanh (x) / x as
    1 / |x|. Largest relative error over the whole range: 2.2e-8 (tests/unit/speed/RationalTanhTests.cpp), about
    a third of a float's rounding step. Every coefficient is positive, so nothing cancels in the evaluation.

    The polynomials are evaluated in Estrin's order (the powers s^2 and s^4 alongside the first-degree pairs), which
    halves the chain of dependent operations against Horner's order: the saturator evaluates them on its feedback
    path, sample after sample.
*/
namespace RationalTanh
{
    constexpr double limit = 9.0;

    constexpr double p[] = { 1.0, 0.13383980841601867, 0.0034989967322082388, 2.0661272491190965e-05,
                             1.3419834107678938e-08 };
    constexpr double q[] = { 1.0, 0.46717302324259491, 0.025890208925544878, 0.00032910394072001097,
                             7.8047346909672734e-07 };

    /** c[0] + c[1] s + c[2] s^2 + c[3] s^3 + c[4] s^4 in Estrin's order; the coefficients may be lanes. */
    template <typename Lanes, typename Coefficient>
    Lanes polynomial (Lanes s, const Coefficient* c) noexcept
    {
        const Lanes s2 = s * s;
        const Lanes s4 = s2 * s2;
        const Lanes low = Lanes (c[0]) + Lanes (c[1]) * s;
        const Lanes middle = Lanes (c[2]) + Lanes (c[3]) * s;
        return (low + s2 * middle) + s4 * Lanes (c[4]);
    }

    /** tanh (x) of every lane (a NaN stays a NaN). */
    template <typename Lanes>
    Lanes tanhOf (Lanes x) noexcept
    {
        const Lanes clamped = limitTo (x, -limit, limit);
        const Lanes s = clamped * clamped;
        return clamped * polynomial (s, p) / polynomial (s, q);
    }
}
