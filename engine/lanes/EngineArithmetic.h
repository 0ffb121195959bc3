#pragma once

#include "RationalTanh.h"
#include "SampleLanes.h"

/**
    How the engine computes the parts of the pedal circuit's chain that have more than one sensible way to be
    computed: tanh, the one-pole low-passes, the saturating one-pole and the bells of the tone stack.
    PedalCircuit::Chain takes this as its Arithmetic; the tests give the same chain the circuit's original
    arithmetic (glibc's tanhf, the one-poles and bells in their designed order with the bells' per-sample flush,
    two divisions in the saturator) to judge the engine's accuracy against.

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

    /** A one-pole low-pass, regrouped (TptOnePole::Lanes::lowpassRegrouped). */
    template <typename OnePole, typename Float>
    static Float lowpass (OnePole& filter, Float x) noexcept
    {
        return filter.lowpassRegrouped (x);
    }

    /** The saturating one-pole: a low-pass of tanh (v) whose feedback is scaled by tanh (b) / b at the linear
        estimate b = a h, where a = state + g tanh (v) and h = 1 / (1 + g). Its output is
        y = a / (1 + g tanh (b) / b), worked out in one division, and its state moves on to 2 y - state.

        With tanh (b) / b = P (b^2) / Q (b^2), y = a Q / (Q + g P). Both polynomials are in b^2 = a^2 h^2, so the
        powers of h go into their coefficients once per block, and so does g into the denominator's: per sample
        only a^2, two polynomials of degree four side by side and the division remain on the feedback path.
        Beyond the rational's range, tanh (b) / b = 1 / |b| gives y = a |a| / (|a| + g / h).

        The next sample's a = 2 y + (g tanh (v') - state) is summed in that order, so that the feedback path ends
        in one addition after the division (which gives 2 y directly); the state itself is worked out beside it.
    */
    template <typename Float>
    struct Saturator
    {
        Float numerator[5], denominator[5];
        Float limitOfA, gOverH, g;
        Float twiceOutput, previousState;   // the state is twiceOutput - previousState

        /** For the one-pole's coefficients g and h = 1 / (1 + g), starting from its state. */
        static Saturator of (Float g, Float h, Float state) noexcept
        {
            Saturator s;
            s.limitOfA = Float (RationalTanh::limit) / h;
            s.gOverH = g / h;
            s.g = g;
            s.twiceOutput = state;
            s.previousState = Float (0.0);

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

        /** The one-pole's state now. */
        Float state() const noexcept { return twiceOutput - previousState; }

        /** One sample, given tanh (v); returns the low-pass output y. */
        Float next (Float tanhOfV) noexcept
        {
            const Float a = twiceOutput + (g * tanhOfV - previousState);
            previousState = twiceOutput - previousState;

            const Float magnitude = magnitudeOf (a);
            const Float u = lesserOf (magnitude, limitOfA) * lesserOf (magnitude, limitOfA);
            const Float q = RationalTanh::polynomial (u, numerator);
            const Float d = RationalTanh::polynomial (u, denominator);
            const Float top = selectGreater (magnitude, limitOfA, magnitude, q);
            const Float bottom = selectGreater (magnitude, limitOfA, magnitude + gOverH, d);
            twiceOutput = (a + a) * top / bottom;
            return twiceOutput * Float (0.5);
        }
    };

    /** One bell of the tone stack. */
    template <typename Bell, typename Double>
    static Double bell (Bell& bell, Double x) noexcept
    {
        return bell.process (x);
    }
};
