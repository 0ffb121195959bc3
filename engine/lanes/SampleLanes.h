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

    The chain is one piece of code, templated on a lane set: OneLane runs one circuit on plain floats and doubles;
    TwoLanes runs two circuits side by side, one per lane of an SSE2 register (FloatPair, DoublePair). Both types
    offer the same operators and the same few helpers, and every operation on a pair is the same IEEE operation on
    each lane, so a circuit run in a pair produces exactly the bits it produces alone.
*/

//==============================================================================
/** Two floats side by side, in the low lanes of an SSE2 register (or two plain floats without SSE2). */
class FloatPair
{
public:
    FloatPair() = default;
    explicit FloatPair (float both) noexcept : FloatPair (both, both) {}

   #if FERROX_LANES_SSE2
    FloatPair (float first, float second) noexcept : v (_mm_setr_ps (first, second, 0.0f, 0.0f)) {}
    explicit FloatPair (__m128 lanes) noexcept : v (lanes) {}

    float lane (int index) const noexcept
    {
        alignas (16) float values[4];
        _mm_store_ps (values, v);
        return values[index];
    }

    friend FloatPair operator+ (FloatPair a, FloatPair b) noexcept { return FloatPair (_mm_add_ps (a.v, b.v)); }
    friend FloatPair operator- (FloatPair a, FloatPair b) noexcept { return FloatPair (_mm_sub_ps (a.v, b.v)); }
    friend FloatPair operator* (FloatPair a, FloatPair b) noexcept { return FloatPair (_mm_mul_ps (a.v, b.v)); }
    friend FloatPair operator/ (FloatPair a, FloatPair b) noexcept { return FloatPair (_mm_div_ps (a.v, b.v)); }

    __m128 v;
   #else
    FloatPair (float first, float second) noexcept : v { first, second } {}

    float lane (int index) const noexcept { return v[index]; }

    friend FloatPair operator+ (FloatPair a, FloatPair b) noexcept { return { a.v[0] + b.v[0], a.v[1] + b.v[1] }; }
    friend FloatPair operator- (FloatPair a, FloatPair b) noexcept { return { a.v[0] - b.v[0], a.v[1] - b.v[1] }; }
    friend FloatPair operator* (FloatPair a, FloatPair b) noexcept { return { a.v[0] * b.v[0], a.v[1] * b.v[1] }; }
    friend FloatPair operator/ (FloatPair a, FloatPair b) noexcept { return { a.v[0] / b.v[0], a.v[1] / b.v[1] }; }

    float v[2];
   #endif
};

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
        alignas (16) double values[2];
        _mm_store_pd (values, v);
        return values[index];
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
/** One circuit on plain floats and doubles. */
struct OneLane
{
    static constexpr std::size_t count = 1;
    using Float = float;
    using Double = double;
};

/** Two circuits side by side, one per lane. */
struct TwoLanes
{
    static constexpr std::size_t count = 2;
    using Float = FloatPair;
    using Double = DoublePair;
};

//==============================================================================
// The same helpers for both: lanes made from and taken apart into per-lane values, float/double conversions with
// the rounding of a static_cast, and the few non-arithmetic operations the chain uses.

inline float laneOf (float x, int) noexcept                { return x; }
inline double laneOf (double x, int) noexcept              { return x; }
inline float laneOf (FloatPair x, int index) noexcept      { return x.lane (index); }
inline double laneOf (DoublePair x, int index) noexcept    { return x.lane (index); }

/** A lane type filled lane by lane: valueOfLane (0), valueOfLane (1), ... */
template <typename Lanes, typename ValueOfLane>
Lanes makeLanes (ValueOfLane&& valueOfLane) noexcept
{
    if constexpr (std::is_same_v<Lanes, FloatPair> || std::is_same_v<Lanes, DoublePair>)
        return Lanes (valueOfLane (0), valueOfLane (1));
    else
        return static_cast<Lanes> (valueOfLane (0));
}

/** Applies a scalar function to every lane: for what has no lane-wise form with the same bits (glibc's tanhf,
    table reads). */
template <typename Function>
float mapLanes (float x, Function&& function) noexcept { return function (x, 0); }

template <typename Function>
FloatPair mapLanes (FloatPair x, Function&& function) noexcept { return { function (x.lane (0), 0), function (x.lane (1), 1) }; }

inline double widen (float x) noexcept  { return static_cast<double> (x); }
inline float narrow (double x) noexcept { return static_cast<float> (x); }

/** |x|: the sign bit cleared, as std::abs does for a float. */
inline float magnitudeOf (float x) noexcept { return std::abs (x); }

/** a when first > second, else b (also when either is not a number). */
inline float selectGreater (float first, float second, float a, float b) noexcept { return first > second ? a : b; }

/** x limited to [low, high], as std::min (std::max (x, low), high): a NaN stays a NaN. */
inline float limitTo (float x, float low, float high) noexcept { return std::min (std::max (x, low), high); }

#if FERROX_LANES_SSE2
inline DoublePair widen (FloatPair x) noexcept  { return DoublePair (_mm_cvtps_pd (x.v)); }
inline FloatPair narrow (DoublePair x) noexcept { return FloatPair (_mm_cvtpd_ps (x.v)); }

inline FloatPair magnitudeOf (FloatPair x) noexcept { return FloatPair (_mm_andnot_ps (_mm_set1_ps (-0.0f), x.v)); }

inline FloatPair selectGreater (FloatPair first, FloatPair second, FloatPair a, FloatPair b) noexcept
{
    const __m128 greater = _mm_cmpgt_ps (first.v, second.v);
    return FloatPair (_mm_or_ps (_mm_and_ps (greater, a.v), _mm_andnot_ps (greater, b.v)));
}

inline FloatPair limitTo (FloatPair x, float low, float high) noexcept
{
    // SSE's max and min return their second operand when either is a NaN: in this operand order the NaN is kept,
    // as std::max (x, low) and std::min (x, high) keep it.
    return FloatPair (_mm_min_ps (_mm_set1_ps (high), _mm_max_ps (_mm_set1_ps (low), x.v)));
}
#else
inline DoublePair widen (FloatPair x) noexcept  { return { widen (x.v[0]), widen (x.v[1]) }; }
inline FloatPair narrow (DoublePair x) noexcept { return { narrow (x.v[0]), narrow (x.v[1]) }; }

inline FloatPair magnitudeOf (FloatPair x) noexcept { return { magnitudeOf (x.v[0]), magnitudeOf (x.v[1]) }; }

inline FloatPair selectGreater (FloatPair first, FloatPair second, FloatPair a, FloatPair b) noexcept
{
    return { selectGreater (first.v[0], second.v[0], a.v[0], b.v[0]), selectGreater (first.v[1], second.v[1], a.v[1], b.v[1]) };
}

inline FloatPair limitTo (FloatPair x, float low, float high) noexcept
{
    return { limitTo (x.v[0], low, high), limitTo (x.v[1], low, high) };
}
#endif
