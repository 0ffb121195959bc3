#pragma once

#include "RationalTanh.h"
#include "SampleLanes.h"

/**
    How the engine computes the parts of the pedal circuit's chain that have more than one sensible way to be
    computed: tanh, the saturating one-pole's output and the bells of the tone stack. PedalCircuit::Chain takes
    this as its Arithmetic; the tests give the same chain the circuit's original arithmetic (glibc's tanhf, two
    divisions in the saturator, the bells' per-sample flush) to judge the engine's accuracy against.

    The engine runs the chain in double precision, so none of these needs a float rounding order to be kept: it is
    held to the chain computed entirely in double (tests/unit/speed/ChainAccuracyTests.cpp).
*/
struct EngineArithmetic
{
    /** tanh (x) of every lane. */
    template <typename Float>
    static Float tanhOf (Float x) noexcept
    {
        return RationalTanh::tanhOf (x);
    }

    /** tanh of a whole array: the values do not wait for one another. */
    template <typename Float>
    static void tanhOfArray (const Float* input, Float* output, int numValues) noexcept
    {
        for (int i = 0; i < numValues; ++i)
            output[i] = RationalTanh::tanhOf (input[i]);
    }

    /** The saturating one-pole's output y = a / (1 + g tanh (b) / b) at its linear estimate b = a h, where
        h = 1 / (1 + g), in one division.

        With tanh (b) / b = P (b^2) / Q (b^2), y = a Q / (Q + g P). Both polynomials are in b^2 = a^2 h^2, so the
        powers of h go into their coefficients once per block, and so does g into the denominator's: per sample
        only a^2, two polynomials of degree four side by side and the division remain on the feedback path.
        Beyond the rational's range, tanh (b) / b = 1 / |b| gives y = a |a| / (|a| + g / h).
    */
    template <typename Float>
    struct Saturator
    {
        Float numerator[5], denominator[5];
        Float limitOfA, gOverH;

        /** For the one-pole's coefficients g and h = 1 / (1 + g). */
        static Saturator of (Float g, Float h) noexcept
        {
            Saturator s;
            s.limitOfA = Float (RationalTanh::limit) / h;
            s.gOverH = g / h;

            const Float h2 = h * h;
            Float powerOfH2 (1.0);

            for (int k = 0; k < 5; ++k)
            {
                s.numerator[k] = Float (RationalTanh::q[k]) * powerOfH2;
                s.denominator[k] = (Float (RationalTanh::q[k]) + g * Float (RationalTanh::p[k])) * powerOfH2;
                powerOfH2 = powerOfH2 * h2;
            }

            return s;
        }

        Float output (Float a) const noexcept
        {
            const Float magnitude = magnitudeOf (a);
            const Float clamped = selectGreater (magnitude, limitOfA, limitOfA, magnitude);
            const Float u = clamped * clamped;
            const Float q = RationalTanh::polynomial (u, numerator);
            const Float d = RationalTanh::polynomial (u, denominator);
            const Float top = selectGreater (magnitude, limitOfA, magnitude, q);
            const Float bottom = selectGreater (magnitude, limitOfA, magnitude + gOverH, d);
            return a * top / bottom;
        }
    };

    /** One bell of the tone stack. */
    template <typename Bell, typename Double>
    static Double bell (Bell& bell, Double x) noexcept
    {
        return bell.process (x);
    }
};
