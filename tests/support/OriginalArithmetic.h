#pragma once

// The pedal circuit's original arithmetic, for PedalCircuit::Chain: tanh from the maths library, the saturating
// one-pole's output in two divisions, and the bells with their per-sample flush. The engine computes these
// differently (engine/lanes/EngineArithmetic.h); the tests judge it against this arithmetic run two ways:
//
// - on OneLane, in single precision where the circuit's design says so, with glibc's tanhf: the float chain,
//   bit for bit as the engine computed it before it moved to double precision (ChainAccuracyCases.h holds a hash
//   of its output for every case);
// - on DoubleLane, everything in double with the double tanh: the truth both are measured against.

#include "engine/lanes/SampleLanes.h"

#include <cmath>

struct OriginalArithmetic
{
    static float tanhOfLane (float x) noexcept   { return tanhf (x); }
    static double tanhOfLane (double x) noexcept { return std::tanh (x); }

    template <typename Float>
    static Float tanhOf (Float x) noexcept
    {
        return mapLanes (x, [] (auto value, int) { return tanhOfLane (value); });
    }

    /** tanh (x) / x, and 1 where x is 0 (its limit there) or not a number. */
    template <typename Float>
    static Float tanhRatioOf (Float x) noexcept
    {
        return mapLanes (x, [] (auto value, int)
        {
            using Scalar = decltype (value);
            return (value < Scalar (0) || value > Scalar (0)) ? tanhOfLane (value) / value : Scalar (1);
        });
    }

    template <typename OnePole, typename Float>
    static Float lowpass (OnePole& filter, Float x) noexcept
    {
        return filter.lowpass (x);
    }

    template <typename Float>
    struct Saturator
    {
        Float g, currentState;

        static Saturator of (Float g, Float, Float state) noexcept { return { g, state }; }

        Float state() const noexcept { return currentState; }

        Float next (Float tanhOfV) noexcept
        {
            const Float a = currentState + g * tanhOfV;
            const Float b = a / (g + Float (1.0f));
            const Float r = tanhRatioOf (b);
            const Float y = a / (Float (1.0f) + r * g);
            currentState = Float (2.0f) * y - currentState;
            return y;
        }
    };

    template <typename Bell, typename Double>
    static Double bell (Bell& bell, Double x) noexcept
    {
        const auto flush = [] (Double value)
        {
            // The float constant 0.1f widened, not the double 0.1: the offset decides what gets wiped.
            const Double offset (static_cast<double> (0.1f));
            return (value + offset) - offset;
        };

        const Double d = x - bell.ic2;
        Double bp = bell.a1 * bell.ic1 + bell.a2 * d;
        Double lp = bell.ic2 + bell.a2 * bell.ic1 + bell.a3 * d;
        bell.ic1 = Double (2.0) * bp - bell.ic1;
        bell.ic2 = Double (2.0) * lp - bell.ic2;

        bp = flush (bp);
        lp = flush (lp);
        bell.ic1 = flush (bell.ic1);
        bell.ic2 = flush (bell.ic2);

        return bell.m0 * x + bell.m1 * bp + bell.m2 * lp;
    }
};
