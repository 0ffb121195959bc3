#pragma once

#include "SampleLanes.h"

#include <cmath>

/*
    The transcendental functions of the pedal circuit's chain, in one place.

    Each is glibc's single-precision function applied lane by lane: the stored outputs and the circuit's sound
    depend on glibc's exact bits, and on the per-sample path, where each call waits for the one before, no lane-wise
    form gives those bits faster (see docs/performance.md). Where many independent values wait, tanhOfArray
    (GlibcTanh.h) gives the same bits four at a time. A faster approximation, if the sound may change within a
    tolerance, replaces the bodies here and in GlibcTanh.cpp.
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
