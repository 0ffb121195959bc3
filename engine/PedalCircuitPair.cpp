// The stereo fast path of PedalCircuit: both channels' chains advance together, one lane each, so the long
// per-sample dependency chain is paid once per sample pair instead of once per channel. Each lane repeats
// processSample's arithmetic operation for operation (same order, same float/double roundings, no fused
// multiply-add), which keeps every output sample bit-identical to the scalar chain.

#include "PedalCircuit.h"

#include <cmath>
#include <functional>

#if defined (__SSE2__) || defined (_M_X64)
 #include <emmintrin.h>
 #define FERROX_PAIR_SIMD 1
#else
 #define FERROX_PAIR_SIMD 0
#endif

bool PedalCircuit::canRunAsPair (const PedalCircuit& left, const PedalCircuit& right) noexcept
{
    // Coefficients may differ per lane; only what decides which stages run and the shared fade-in ramp must agree.
    return left.circuitType == right.circuitType
        && left.distortionBypassed == right.distortionBypassed
        && left.envelopePreShaper == right.envelopePreShaper
        && (left.shaperAMode >= 1) == (right.shaperAMode >= 1)
        && left.toneRules.voicingBell == right.toneRules.voicingBell
        && left.fadeInActive == right.fadeInActive
        && left.fadeInCounter == right.fadeInCounter
        && left.fadeInLength == right.fadeInLength
        && std::equal_to<float>() (left.fadeInStep, right.fadeInStep);
}

#if FERROX_PAIR_SIMD

namespace
{
    __m128 pairOf (float leftValue, float rightValue) noexcept { return _mm_setr_ps (leftValue, rightValue, 0.0f, 0.0f); }
    __m128d pairOf (double leftValue, double rightValue) noexcept { return _mm_setr_pd (leftValue, rightValue); }

    float laneOf (__m128 v, int lane) noexcept
    {
        alignas (16) float values[4];
        _mm_store_ps (values, v);
        return values[lane];
    }

    double laneOf (__m128d v, int lane) noexcept
    {
        alignas (16) double values[2];
        _mm_store_pd (values, v);
        return values[lane];
    }

    __m128 widenedAndBack (__m128d v) noexcept { return _mm_cvtpd_ps (v); }
    __m128d widened (__m128 v) noexcept { return _mm_cvtps_pd (v); }

    /** TptOnePole::processLowpass on two lanes. */
    struct OnePoleLanes
    {
        TptOnePole& left;
        TptOnePole& right;
        __m128 g, h, state;

        OnePoleLanes (TptOnePole& l, TptOnePole& r) noexcept
            : left (l), right (r), g (pairOf (l.g, r.g)), h (pairOf (l.h, r.h)), state (pairOf (l.state, r.state)) {}

        __m128 lowpass (__m128 x) noexcept
        {
            const __m128 v = _mm_mul_ps (_mm_add_ps (_mm_mul_ps (g, x), state), h);
            state = _mm_sub_ps (_mm_mul_ps (_mm_set1_ps (2.0f), v), state);
            return v;
        }

        void storeState() const noexcept
        {
            left.state = laneOf (state, 0);
            right.state = laneOf (state, 1);
        }
    };

    /** TrapezoidalSvf::process on two lanes, flushes included. */
    struct SvfLanes
    {
        TrapezoidalSvf& left;
        TrapezoidalSvf& right;
        __m128d a1, a2, a3, m0, m1, m2, ic1, ic2, bandOut, lowOut;

        SvfLanes (TrapezoidalSvf& l, TrapezoidalSvf& r) noexcept
            : left (l), right (r),
              a1 (pairOf (l.a1, r.a1)), a2 (pairOf (l.a2, r.a2)), a3 (pairOf (l.a3, r.a3)),
              m0 (pairOf (l.m0, r.m0)), m1 (pairOf (l.m1, r.m1)), m2 (pairOf (l.m2, r.m2)),
              ic1 (pairOf (l.ic1, r.ic1)), ic2 (pairOf (l.ic2, r.ic2)),
              bandOut (pairOf (l.bandOut, r.bandOut)), lowOut (pairOf (l.lowOut, r.lowOut)) {}

        static __m128d flush (__m128d v) noexcept
        {
            const __m128d offset = _mm_set1_pd (static_cast<double> (0.1f));
            return _mm_sub_pd (_mm_add_pd (v, offset), offset);
        }

        __m128d process (__m128d x) noexcept
        {
            const __m128d two = _mm_set1_pd (2.0);
            const __m128d d = _mm_sub_pd (x, ic2);
            __m128d bp = _mm_add_pd (_mm_mul_pd (a1, ic1), _mm_mul_pd (a2, d));
            __m128d lp = _mm_add_pd (_mm_add_pd (ic2, _mm_mul_pd (a2, ic1)), _mm_mul_pd (a3, d));
            ic1 = _mm_sub_pd (_mm_mul_pd (two, bp), ic1);
            ic2 = _mm_sub_pd (_mm_mul_pd (two, lp), ic2);

            bp = flush (bp);
            lp = flush (lp);
            ic1 = flush (ic1);
            ic2 = flush (ic2);

            bandOut = bp;
            lowOut = lp;
            return _mm_add_pd (_mm_add_pd (_mm_mul_pd (m0, x), _mm_mul_pd (m1, bp)), _mm_mul_pd (m2, lp));
        }

        void storeState() const noexcept
        {
            left.ic1 = laneOf (ic1, 0);   right.ic1 = laneOf (ic1, 1);
            left.ic2 = laneOf (ic2, 0);   right.ic2 = laneOf (ic2, 1);
            left.bandOut = laneOf (bandOut, 0);   right.bandOut = laneOf (bandOut, 1);
            left.lowOut = laneOf (lowOut, 0);     right.lowOut = laneOf (lowOut, 1);
        }
    };

    /** The scalar saturating one-pole of processSample: glibc's tanhf has no bit-identical vector form. */
    float saturate (TptOnePole& saturator, float v) noexcept
    {
        const float g = saturator.g;
        const float a = saturator.state + g * tanhf (v);
        const float b = a / (g + 1.0f);
        const float r = (b < 0.0f || b > 0.0f) ? tanhf (b) / b : 1.0f;
        const float y = a / (1.0f + r * g);
        saturator.state = 2.0f * y - saturator.state;
        return v - y;
    }
}

/** Lane-wise view of two circuits for the duration of one block; writes every state back at the end. */
struct PedalCircuitLanes
{
    static void run (PedalCircuit& l, PedalCircuit& r, float* leftSamples, float* rightSamples, int numSamples) noexcept
    {
        OnePoleLanes inputCoupling (l.inputCoupling, r.inputCoupling);
        OnePoleLanes stage1Coupling (l.stage1Coupling, r.stage1Coupling);
        OnePoleLanes stage2Coupling (l.stage2Coupling, r.stage2Coupling);
        OnePoleLanes envelopeHighPass (l.envelopeHighPass, r.envelopeHighPass);
        OnePoleLanes antiAlias (l.antiAlias, r.antiAlias);
        OnePoleLanes shaperAHighPass (l.shaperA.highPass, r.shaperA.highPass);
        OnePoleLanes driveFeedback (l.driveFeedback, r.driveFeedback);
        OnePoleLanes driveCoupling (l.driveCoupling, r.driveCoupling);
        OnePoleLanes shaperBHighPass (l.shaperB.highPass, r.shaperB.highPass);
        OnePoleLanes post (l.post, r.post);

        SvfLanes voicing (l.toneStack.voicing, r.toneStack.voicing);
        SvfLanes toneLow (l.toneStack.toneLow, r.toneStack.toneLow);
        SvfLanes toneHighA (l.toneStack.toneHighA, r.toneStack.toneHighA);
        SvfLanes toneHighB (l.toneStack.toneHighB, r.toneStack.toneHighB);

        const bool bypassed = l.distortionBypassed;
        const bool preShaper = l.envelopePreShaper;
        const bool useShaperA = l.shaperAMode >= 1 && ! bypassed;
        const bool withVoicing = l.toneRules.voicingBell;

        const __m128 inputGain = pairOf (l.inputGain, r.inputGain);
        const __m128 outputGain = pairOf (l.outputGain, r.outputGain);
        const __m128d g1 = bypassed ? _mm_set1_pd (1.0) : pairOf (l.stageGain1, r.stageGain1);
        const __m128d g2 = bypassed ? _mm_set1_pd (1.0) : pairOf (l.stageGain2, r.stageGain2);

        const float leftM = static_cast<float> (l.blend), rightM = static_cast<float> (r.blend);
        const __m128 m = pairOf (leftM, rightM);
        const __m128 oneMinusM = pairOf (1.0f - leftM, 1.0f - rightM);
        const __m128d driveFactor = pairOf (l.driveFactor, r.driveFactor);
        const __m128d level = pairOf (l.level, r.level);

        const __m128 envelopeAttack = pairOf (l.envelopeAttack, r.envelopeAttack);
        const __m128 envelopeRelease = pairOf (l.envelopeRelease, r.envelopeRelease);
        const __m128 envelopeWeight = pairOf (l.envelopeWeight, r.envelopeWeight);
        const __m128 envelopeDrive = pairOf (l.envelopeDrive, r.envelopeDrive);
        __m128 envelope = pairOf (l.envelope, r.envelope);
        __m128 envelopeInput = pairOf (l.envelopeInput, r.envelopeInput);

        const __m128 smootherA = pairOf (l.levelSmoother.a, r.levelSmoother.a);
        const __m128 smootherB = pairOf (l.levelSmoother.b, r.levelSmoother.b);
        const __m128 smootherTarget = pairOf (l.levelSmoother.target, r.levelSmoother.target);
        __m128 smootherState = pairOf (l.levelSmoother.state, r.levelSmoother.state);

        const __m128 signBit = _mm_set1_ps (-0.0f);

        for (int n = 0; n < numSamples; ++n)
        {
            __m128 x = _mm_mul_ps (pairOf (leftSamples[n], rightSamples[n]), inputGain);
            x = _mm_sub_ps (x, inputCoupling.lowpass (x));
            x = _mm_sub_ps (x, stage1Coupling.lowpass (x));

            const __m128 x3 = widenedAndBack (_mm_mul_pd (widened (x), g1));
            const __m128 t = _mm_sub_ps (x3, stage2Coupling.lowpass (x3));
            __m128d x4 = _mm_mul_pd (widened (t), g2);

            if (preShaper)
            {
                const __m128 y = widenedAndBack (x4);
                const __m128 magnitude = _mm_andnot_ps (signBit, y);
                envelopeInput = magnitude;

                const __m128 rising = _mm_cmpgt_ps (magnitude, envelope);
                const __m128 coefficient = _mm_or_ps (_mm_and_ps (rising, envelopeAttack),
                                                      _mm_andnot_ps (rising, envelopeRelease));
                envelope = _mm_add_ps (_mm_mul_ps (_mm_sub_ps (envelope, magnitude), coefficient), magnitude);

                __m128 z = _mm_mul_ps (_mm_add_ps (_mm_mul_ps (_mm_mul_ps (envelope, _mm_set1_ps (0.8f)), envelopeWeight), y),
                                       envelopeDrive);
                // max (-4.2, z) then min (4.2, z) in these operand orders keep a NaN where std::max/min keep it.
                z = _mm_max_ps (_mm_set1_ps (-4.2f), z);
                z = _mm_min_ps (_mm_set1_ps (4.2f), z);
                x4 = widened (_mm_sub_ps (z, envelopeHighPass.lowpass (z)));
            }

            const __m128 x5 = _mm_add_ps (_mm_mul_ps (widenedAndBack (x4), m), _mm_mul_ps (x3, oneMinusM));
            const __m128 x6 = widenedAndBack (_mm_mul_pd (widened (x5), driveFactor));
            const __m128 v = antiAlias.lowpass (x6);

            __m128 x7 = pairOf (saturate (l.saturator, laneOf (v, 0)), saturate (r.saturator, laneOf (v, 1)));

            if (useShaperA)
            {
                const __m128 shaped = pairOf (l.shaperA.lookup (laneOf (x7, 0)), r.shaperA.lookup (laneOf (x7, 1)));
                x7 = _mm_sub_ps (shaped, shaperAHighPass.lowpass (shaped));
            }

            const __m128 p = driveFeedback.lowpass (x7);
            __m128 x9 = _mm_sub_ps (p, driveCoupling.lowpass (p));

            if (! bypassed)
            {
                const __m128 shaped = pairOf (l.shaperB.lookup (laneOf (x9, 0)), r.shaperB.lookup (laneOf (x9, 1)));
                x9 = _mm_sub_ps (shaped, shaperBHighPass.lowpass (shaped));
            }

            const __m128 q = post.lowpass (x9);
            const __m128 voiced = withVoicing ? widenedAndBack (voicing.process (widened (q))) : q;
            const __m128 afterLow = widenedAndBack (toneLow.process (widened (voiced)));
            const __m128 afterHighA = widenedAndBack (toneHighA.process (widened (afterLow)));
            const __m128d toned = toneHighB.process (widened (afterHighA));

            smootherState = _mm_add_ps (_mm_mul_ps (smootherTarget, smootherB), _mm_mul_ps (smootherState, smootherA));
            const __m128 levelled = widenedAndBack (_mm_mul_pd (level, widened (widenedAndBack (toned))));

            float ramp = 1.0f;

            if (l.fadeInActive)
            {
                ++l.fadeInCounter;

                if (l.fadeInCounter >= l.fadeInLength)
                {
                    l.fadeInActive = false;
                    l.fadeInLength = 0;
                }

                ramp = static_cast<float> (l.fadeInCounter) * l.fadeInStep;
            }

            const __m128 out = _mm_mul_ps (_mm_mul_ps (_mm_set1_ps (ramp), _mm_mul_ps (smootherState, levelled)), outputGain);
            leftSamples[n] = laneOf (out, 0);
            rightSamples[n] = laneOf (out, 1);
        }

        for (const OnePoleLanes* lanes : { &inputCoupling, &stage1Coupling, &stage2Coupling, &envelopeHighPass, &antiAlias,
                                           &shaperAHighPass, &driveFeedback, &driveCoupling, &shaperBHighPass, &post })
            lanes->storeState();

        for (const SvfLanes* lanes : { &voicing, &toneLow, &toneHighA, &toneHighB })
            lanes->storeState();

        l.envelope = laneOf (envelope, 0);
        r.envelope = laneOf (envelope, 1);
        l.envelopeInput = laneOf (envelopeInput, 0);
        r.envelopeInput = laneOf (envelopeInput, 1);
        l.levelSmoother.state = laneOf (smootherState, 0);
        r.levelSmoother.state = laneOf (smootherState, 1);

        r.fadeInActive = l.fadeInActive;
        r.fadeInCounter = l.fadeInCounter;
        r.fadeInLength = l.fadeInLength;
    }
};

#endif

void PedalCircuit::processPair (PedalCircuit& left, PedalCircuit& right,
                                float* leftSamples, float* rightSamples, int numSamples) noexcept
{
   #if FERROX_PAIR_SIMD
    if (canRunAsPair (left, right))
    {
        PedalCircuitLanes::run (left, right, leftSamples, rightSamples, numSamples);
        return;
    }
   #endif

    for (int n = 0; n < numSamples; ++n)
        leftSamples[n] = left.processSample (leftSamples[n]);

    for (int n = 0; n < numSamples; ++n)
        rightSamples[n] = right.processSample (rightSamples[n]);
}
