#pragma once

#include "SampleLanes.h"

#include <cmath>

/*
    The transcendental functions of the pedal circuit's chain, in one place.

    For now each is glibc's single-precision function applied lane by lane: the stored outputs and the circuit's
    sound depend on glibc's exact bits, and no lane-wise form found so far gives those bits faster (see
    docs/performance.md). A faster approximation, if the sound may change within a tolerance, replaces the bodies
    here and nothing else.
*/

/** tanh (x) of every lane. */
template <typename Float>
Float tanhOf (Float x) noexcept
{
    return mapLanes (x, [] (float value, int) { return tanhf (value); });
}

/** tanh (x) / x of every lane, and 1 where x is 0 (its limit there) or not a number. */
template <typename Float>
Float tanhRatioOf (Float x) noexcept
{
    return mapLanes (x, [] (float value, int) { return (value < 0.0f || value > 0.0f) ? tanhf (value) / value : 1.0f; });
}
