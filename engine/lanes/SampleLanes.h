#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <type_traits>

#if defined (__SSE2__) || defined (_M_X64)
 #include <emmintrin.h>
 #define FERROX_LANES_SSE2 1
#else
 #define FERROX_LANES_SSE2 0
#endif

/*
    The sample types the pedal circuit's chain is written on.

    The chain is one piece of code, templated on a lane set. A lane set names two sample types: Float, for the
    stages the circuit's design computes in single precision, and Double, for those it computes in double (the
    stage gains, the drive factor, the tone stack). The engine runs both in double precision:

    - DoubleLane: one circuit on plain doubles;
    - DoublePairLanes: the two circuits of a stereo pair side by side, one per lane of an SSE2 register
      (DoublePair), every operation on a pair the same IEEE operation on each lane, so that a circuit run in a pair
      produces exactly the bits it produces alone.

    OneLane (float and double) runs the chain as it was designed, rounding to single precision wherever the design
    does: the tests hold the engine's accuracy against that chain and against the chain entirely in double.
*/

//==============================================================================
/** Two doubles side by side, in one SSE2 register (or two plain doubles without SSE2). */
class DoublePair
{
public:
    DoublePair() = default;
    explicit DoublePair (double both) noexcept : DoublePair (both, both) {}

   #if FERROX_LANES_SSE2
    DoublePair (double first, double second) noexcept : v (_mm_setr_pd (first, second)) {}
    explicit DoublePair (__m128d lanes) noexcept : v (lanes) {}

    double lane (int index) const noexcept
    {
        return index == 0 ? _mm_cvtsd_f64 (v) : _mm_cvtsd_f64 (_mm_unpackhi_pd (v, v));
    }

    friend DoublePair operator+ (DoublePair a, DoublePair b) noexcept { return DoublePair (_mm_add_pd (a.v, b.v)); }
    friend DoublePair operator- (DoublePair a, DoublePair b) noexcept { return DoublePair (_mm_sub_pd (a.v, b.v)); }
    friend DoublePair operator* (DoublePair a, DoublePair b) noexcept { return DoublePair (_mm_mul_pd (a.v, b.v)); }
    friend DoublePair operator/ (DoublePair a, DoublePair b) noexcept { return DoublePair (_mm_div_pd (a.v, b.v)); }

    __m128d v;
   #else
    DoublePair (double first, double second) noexcept : v { first, second } {}

    double lane (int index) const noexcept { return v[index]; }

    friend DoublePair operator+ (DoublePair a, DoublePair b) noexcept { return { a.v[0] + b.v[0], a.v[1] + b.v[1] }; }
    friend DoublePair operator- (DoublePair a, DoublePair b) noexcept { return { a.v[0] - b.v[0], a.v[1] - b.v[1] }; }
    friend DoublePair operator* (DoublePair a, DoublePair b) noexcept { return { a.v[0] * b.v[0], a.v[1] * b.v[1] }; }
    friend DoublePair operator/ (DoublePair a, DoublePair b) noexcept { return { a.v[0] / b.v[0], a.v[1] / b.v[1] }; }

    double v[2];
   #endif
};

//==============================================================================
/** One circuit as designed: single precision where the design says so, double elsewhere. */
struct OneLane
{
    static constexpr std::size_t count = 1;
    using Float = float;
    using Double = double;

    static double widen (float x) noexcept  { return static_cast<double> (x); }
    static float narrow (double x) noexcept { return static_cast<float> (x); }
};

/** One circuit, entirely in double precision: the engine's channel when it runs alone. */
struct DoubleLane
{
    static constexpr std::size_t count = 1;
    using Float = double;
    using Double = double;

    static double widen (double x) noexcept  { return x; }
    static double narrow (double x) noexcept { return x; }
};

/** Two circuits side by side, one per lane, entirely in double precision: the engine's stereo pair. */
struct DoublePairLanes
{
    static constexpr std::size_t count = 2;
    using Float = DoublePair;
    using Double = DoublePair;

    static DoublePair widen (DoublePair x) noexcept  { return x; }
    static DoublePair narrow (DoublePair x) noexcept { return x; }
};

//==============================================================================
// The same helpers for every sample type: lanes made from and taken apart into per-lane values, and the few
// non-arithmetic operations the chain uses.

/** The scalar type of one lane. */
template <typename Lanes>
using LaneScalar = std::conditional_t<std::is_same_v<Lanes, DoublePair>, double, Lanes>;

inline float laneOf (float x, int) noexcept                { return x; }
inline double laneOf (double x, int) noexcept              { return x; }
inline double laneOf (DoublePair x, int index) noexcept    { return x.lane (index); }

/** A lane type filled lane by lane: valueOfLane (0), valueOfLane (1), ..., each converted to the lane's scalar type
    (a double that holds a float's value converts back to that float exactly). */
template <typename Lanes, typename ValueOfLane>
Lanes makeLanes (ValueOfLane&& valueOfLane) noexcept
{
    using Scalar = LaneScalar<Lanes>;

    if constexpr (std::is_same_v<Lanes, DoublePair>)
        return Lanes (static_cast<Scalar> (valueOfLane (0)), static_cast<Scalar> (valueOfLane (1)));
    else
        return static_cast<Scalar> (valueOfLane (0));
}

/** The value a lane of type Float takes for a design value that exists rounded to single precision (what the
    chain as designed uses) and in double precision (what the chain in double uses). */
template <typename Float>
LaneScalar<Float> designValue (float rounded, double exact) noexcept
{
    if constexpr (std::is_same_v<LaneScalar<Float>, float>)
        return rounded;
    else
        return exact;
}

/** Applies a scalar function to every lane: for what has no lane-wise form (the diode table reads). */
template <typename Function>
float mapLanes (float x, Function&& function) noexcept { return function (x, 0); }

template <typename Function>
double mapLanes (double x, Function&& function) noexcept { return function (x, 0); }

template <typename Function>
DoublePair mapLanes (DoublePair x, Function&& function) noexcept { return { function (x.lane (0), 0), function (x.lane (1), 1) }; }

/** |x|: the sign bit cleared, as std::abs does. */
inline float magnitudeOf (float x) noexcept   { return std::abs (x); }
inline double magnitudeOf (double x) noexcept { return std::abs (x); }

/** a when first > second, else b (also when either is not a number). */
inline float selectGreater (float first, float second, float a, float b) noexcept     { return first > second ? a : b; }
inline double selectGreater (double first, double second, double a, double b) noexcept { return first > second ? a : b; }

/** a when a < b, else b (also when either is not a number): what SSE's min gives. */
inline double lesserOf (double a, double b) noexcept { return a < b ? a : b; }

/** x limited to [low, high], as std::min (std::max (x, low), high): a NaN stays a NaN. */
inline float limitTo (float x, float low, float high) noexcept     { return std::min (std::max (x, low), high); }
inline double limitTo (double x, double low, double high) noexcept { return std::min (std::max (x, low), high); }

#if FERROX_LANES_SSE2
inline DoublePair magnitudeOf (DoublePair x) noexcept { return DoublePair (_mm_andnot_pd (_mm_set1_pd (-0.0), x.v)); }

inline DoublePair lesserOf (DoublePair a, DoublePair b) noexcept { return DoublePair (_mm_min_pd (a.v, b.v)); }

inline DoublePair selectGreater (DoublePair first, DoublePair second, DoublePair a, DoublePair b) noexcept
{
    const __m128d greater = _mm_cmpgt_pd (first.v, second.v);
    return DoublePair (_mm_or_pd (_mm_and_pd (greater, a.v), _mm_andnot_pd (greater, b.v)));
}

inline DoublePair limitTo (DoublePair x, double low, double high) noexcept
{
    // SSE's max and min return their second operand when either is a NaN: in this operand order the NaN is kept,
    // as std::max (x, low) and std::min (x, high) keep it.
    return DoublePair (_mm_min_pd (_mm_set1_pd (high), _mm_max_pd (_mm_set1_pd (low), x.v)));
}
#else
inline DoublePair magnitudeOf (DoublePair x) noexcept { return { magnitudeOf (x.v[0]), magnitudeOf (x.v[1]) }; }

inline DoublePair lesserOf (DoublePair a, DoublePair b) noexcept { return { lesserOf (a.v[0], b.v[0]), lesserOf (a.v[1], b.v[1]) }; }

inline DoublePair selectGreater (DoublePair first, DoublePair second, DoublePair a, DoublePair b) noexcept
{
    return { selectGreater (first.v[0], second.v[0], a.v[0], b.v[0]), selectGreater (first.v[1], second.v[1], a.v[1], b.v[1]) };
}

inline DoublePair limitTo (DoublePair x, double low, double high) noexcept
{
    return { limitTo (x.v[0], low, high), limitTo (x.v[1], low, high) };
}
#endif
