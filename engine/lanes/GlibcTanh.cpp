#include "GlibcTanh.h"

#include <cmath>
#include <cstdint>

#if FERROX_LANES_SSE2

namespace
{
    __m128 select (__m128 mask, __m128 ifSet, __m128 ifClear) noexcept
    {
        return _mm_or_ps (_mm_and_ps (mask, ifSet), _mm_andnot_ps (mask, ifClear));
    }

    __m128i select (__m128i mask, __m128i ifSet, __m128i ifClear) noexcept
    {
        return _mm_or_si128 (_mm_and_si128 (mask, ifSet), _mm_andnot_si128 (mask, ifClear));
    }

    __m128 floatsOf (std::int32_t bits) noexcept   { return _mm_castsi128_ps (_mm_set1_epi32 (bits)); }
    __m128i wordsOf (std::int32_t bits) noexcept   { return _mm_set1_epi32 (bits); }

    /** expm1f (y) as glibc computes it, for the arguments tanhf passes it: y = 2|x| when |x| >= 1 (so y >= 2)
        and y = -2|x| otherwise (-2 < y <= -2^-54). Lanes with negativeY set hold the negative ones. That range
        never reaches expm1f's overflow, its -1 limit or its k = 1 case, so those are left out; the rest
        follows glibc line by line, k = 0 and k = -1 included. */
    __m128 expm1OfTanhArgument (__m128 y, __m128i negativeY) noexcept
    {
        const __m128i hy = _mm_andnot_si128 (wordsOf (INT32_MIN), _mm_castps_si128 (y));

        // The argument reduction y = k ln2 + r. Between 0.5 ln2 and 1.5 ln2 glibc takes k = +-1 without
        // rounding; below 0.5 ln2 it takes k = 0, and then t = 0 leaves hi = y, r = y and c = 0, as glibc has them.
        const __m128 half = _mm_or_ps (_mm_set1_ps (0.5f), _mm_and_ps (_mm_castsi128_ps (negativeY), floatsOf (INT32_MIN)));
        const __m128i rounded = _mm_cvttps_epi32 (_mm_add_ps (_mm_mul_ps (_mm_set1_ps (1.4426950216e+00f), y), half));
        const __m128i plusOrMinusOne = _mm_or_si128 (negativeY, wordsOf (1));
        const __m128i reduced = _mm_cmpgt_epi32 (hy, wordsOf (0x3eb17218));
        const __m128i nearOne = _mm_cmplt_epi32 (hy, wordsOf (0x3f851592));
        const __m128i k = _mm_and_si128 (reduced, select (nearOne, plusOrMinusOne, rounded));

        const __m128 t = _mm_cvtepi32_ps (k);
        const __m128 hi = _mm_sub_ps (y, _mm_mul_ps (t, _mm_set1_ps (6.9313812256e-01f)));
        const __m128 lo = _mm_mul_ps (t, _mm_set1_ps (9.0580006145e-06f));
        const __m128 x = _mm_sub_ps (hi, lo);
        const __m128 c = _mm_sub_ps (_mm_sub_ps (hi, x), lo);

        // The rational approximation on the reduced argument.
        const __m128 hfx = _mm_mul_ps (_mm_set1_ps (0.5f), x);
        const __m128 hxs = _mm_mul_ps (x, hfx);
        __m128 r1 = _mm_mul_ps (hxs, _mm_set1_ps (-2.0109921195e-07f));
        r1 = _mm_mul_ps (hxs, _mm_add_ps (_mm_set1_ps (4.0082177293e-06f), r1));
        r1 = _mm_mul_ps (hxs, _mm_add_ps (_mm_set1_ps (-7.9365076090e-05f), r1));
        r1 = _mm_mul_ps (hxs, _mm_add_ps (_mm_set1_ps (1.5873016091e-03f), r1));
        r1 = _mm_mul_ps (hxs, _mm_add_ps (_mm_set1_ps (-3.3333335072e-02f), r1));
        r1 = _mm_add_ps (_mm_set1_ps (1.0f), r1);
        const __m128 t3 = _mm_sub_ps (_mm_set1_ps (3.0f), _mm_mul_ps (r1, hfx));
        const __m128 e0 = _mm_mul_ps (hxs, _mm_div_ps (_mm_sub_ps (r1, t3),
                                                       _mm_sub_ps (_mm_set1_ps (6.0f), _mm_mul_ps (x, t3))));

        // With k = 0, c = 0 makes this x e - hxs, glibc's correction for that case.
        const __m128 e = _mm_sub_ps (_mm_sub_ps (_mm_mul_ps (x, _mm_sub_ps (e0, c)), c), hxs);
        const __m128 xMinusE = _mm_sub_ps (x, e);
        const __m128 forKZero = xMinusE;
        const __m128 forKMinusOne = _mm_sub_ps (_mm_mul_ps (_mm_set1_ps (0.5f), xMinusE), _mm_set1_ps (0.5f));

        // Otherwise 2^k (1 - (e - x)) - 1, in one of three forms by k. 1 - 2^-k is exact for k < 23, so it
        // equals glibc's word 0x3f800000 - (0x1000000 >> k).
        const __m128 twoToMinusK = _mm_castsi128_ps (_mm_slli_epi32 (_mm_sub_epi32 (wordsOf (0x7f), k), 23));
        const __m128i kBelow23 = _mm_and_si128 (_mm_cmpgt_epi32 (k, wordsOf (0)), _mm_cmplt_epi32 (k, wordsOf (23)));
        const __m128i k23To56 = _mm_and_si128 (_mm_cmpgt_epi32 (k, wordsOf (22)), _mm_cmplt_epi32 (k, wordsOf (57)));
        const __m128 one = _mm_set1_ps (1.0f);

        const __m128 lead = select (_mm_castsi128_ps (kBelow23), _mm_sub_ps (one, twoToMinusK), one);
        const __m128 fromLead = _mm_sub_ps (lead, _mm_sub_ps (e, x));
        const __m128 fromTail = _mm_add_ps (_mm_sub_ps (x, _mm_add_ps (e, twoToMinusK)), one);
        const __m128 beforeScaling = select (_mm_castsi128_ps (k23To56), fromTail, fromLead);
        const __m128 scaled = _mm_castsi128_ps (_mm_add_epi32 (_mm_castps_si128 (beforeScaling), _mm_slli_epi32 (k, 23)));
        const __m128 scaledIsResult = _mm_castsi128_ps (_mm_or_si128 (kBelow23, k23To56));
        const __m128 forOtherK = select (scaledIsResult, scaled, _mm_sub_ps (scaled, one));

        const __m128 kIsZero = _mm_castsi128_ps (_mm_cmpeq_epi32 (k, wordsOf (0)));
        const __m128 kIsMinusOne = _mm_castsi128_ps (_mm_cmpeq_epi32 (k, wordsOf (-1)));
        const __m128 result = select (kIsZero, forKZero, select (kIsMinusOne, forKMinusOne, forOtherK));

        // Below 2^-25 glibc returns y itself.
        return select (_mm_castsi128_ps (_mm_cmplt_epi32 (hy, wordsOf (0x33000000))), y, result);
    }

    __m128 glibcTanh (__m128 x) noexcept
    {
        const __m128i jx = _mm_castps_si128 (x);
        const __m128i ix = _mm_andnot_si128 (wordsOf (INT32_MIN), jx);
        const __m128 signOfX = _mm_and_ps (x, floatsOf (INT32_MIN));
        const __m128 magnitude = _mm_castsi128_ps (ix);

        // |x| >= 1: z = 1 - 2 / (expm1 (2|x|) + 2); below: z = -t / (t + 2) with t = expm1 (-2|x|), written
        // 0 - t / (t + 2), which is the same since t is never 0 here.
        const __m128i belowOne = _mm_cmplt_epi32 (ix, wordsOf (0x3f800000));
        const __m128 signOfY = _mm_and_ps (_mm_castsi128_ps (belowOne), floatsOf (INT32_MIN));
        const __m128 y = _mm_xor_ps (_mm_mul_ps (_mm_set1_ps (2.0f), magnitude), signOfY);
        const __m128 t = expm1OfTanhArgument (y, belowOne);

        const __m128 numerator = select (_mm_castsi128_ps (belowOne), t, _mm_set1_ps (2.0f));
        const __m128 lead = _mm_andnot_ps (_mm_castsi128_ps (belowOne), _mm_set1_ps (1.0f));
        const __m128 z = _mm_sub_ps (lead, _mm_div_ps (numerator, _mm_add_ps (t, _mm_set1_ps (2.0f))));

        // From 22 up, infinities included, +-1; below 2^-55 (0 included) x (1 + x); NaNs quietened as 1/x +- 1
        // leaves them.
        const __m128 middle = _mm_xor_ps (z, signOfX);
        const __m128 large = _mm_or_ps (_mm_set1_ps (1.0f), signOfX);
        const __m128 small = _mm_mul_ps (x, _mm_add_ps (_mm_set1_ps (1.0f), x));
        const __m128 notANumber = _mm_add_ps (x, x);

        const __m128 isSmall = _mm_castsi128_ps (_mm_cmplt_epi32 (ix, wordsOf (0x24000000)));
        const __m128 isLarge = _mm_castsi128_ps (_mm_cmpgt_epi32 (ix, wordsOf (0x41afffff)));
        const __m128 isNaN = _mm_castsi128_ps (_mm_cmpgt_epi32 (ix, wordsOf (0x7f800000)));

        return select (isLarge, select (isNaN, notANumber, large), select (isSmall, small, middle));
    }
}

void tanhOfArray (const float* input, float* output, int numValues) noexcept
{
    int i = 0;

    for (; i + 4 <= numValues; i += 4)
        _mm_storeu_ps (output + i, glibcTanh (_mm_loadu_ps (input + i)));

    if (i < numValues)
    {
        alignas (16) float tail[4] = {};

        for (int j = i; j < numValues; ++j)
            tail[j - i] = input[j];

        _mm_store_ps (tail, glibcTanh (_mm_load_ps (tail)));

        for (int j = i; j < numValues; ++j)
            output[j] = tail[j - i];
    }
}

void tanhOfArray (const FloatPair* input, FloatPair* output, int numPairs) noexcept
{
    // Each pair holds its values in the low two lanes: two pairs fill one vector, and the results go back to the
    // low lanes with the high ones cleared, as FloatPair keeps them.
    const __m128 zero = _mm_setzero_ps();
    int i = 0;

    for (; i + 2 <= numPairs; i += 2)
    {
        const __m128 tanhs = glibcTanh (_mm_movelh_ps (input[i].v, input[i + 1].v));
        output[i] = FloatPair (_mm_movelh_ps (tanhs, zero));
        output[i + 1] = FloatPair (_mm_movehl_ps (zero, tanhs));
    }

    if (i < numPairs)
        output[i] = FloatPair (_mm_movelh_ps (glibcTanh (_mm_movelh_ps (input[i].v, zero)), zero));
}

#else

void tanhOfArray (const float* input, float* output, int numValues) noexcept
{
    for (int i = 0; i < numValues; ++i)
        output[i] = tanhf (input[i]);
}

void tanhOfArray (const FloatPair* input, FloatPair* output, int numPairs) noexcept
{
    for (int i = 0; i < numPairs; ++i)
        output[i] = FloatPair (tanhf (input[i].lane (0)), tanhf (input[i].lane (1)));
}

#endif
