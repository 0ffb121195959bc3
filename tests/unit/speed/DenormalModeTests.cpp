// The engine keeps its decaying filter states out of the slow subnormal range only through the processor's
// flush-to-zero (FTZ) and denormals-are-zero (DAZ) modes: no filter flushes its own state any more. Subnormals do not
// show in the output either way (the chain's states are doubles, its output a float), so this reads the mode itself,
// on the thread that runs the block, from inside the engine's processing, whatever mode the caller left set.

#include "engine/FerroxEngine.h"

#include <gtest/gtest.h>

#if defined (__SSE2__) || defined (_M_X64)
 #include <xmmintrin.h>

namespace
{
    constexpr unsigned flushToZero = 0x8000, denormalsAreZero = 0x0040;

    /** Reads the floating-point mode when the engine reports its latency, which it does from inside its block
        processing, just before the circuits run. */
    struct ModeProbe : EngineFeedback
    {
        unsigned modeWhileProcessing = 0;
        int reports = 0;

        void circuitTypeApplied (int, const char*) override {}
        void moveToneControls (float, float) override {}

        void latencyChanged (int) override
        {
            modeWhileProcessing = _mm_getcsr();
            ++reports;
        }
    };

    /** Sets the floating-point mode for a scope and puts the previous one back. */
    struct ScopedMode
    {
        explicit ScopedMode (unsigned mode) : previous (_mm_getcsr()) { _mm_setcsr (mode); }
        ~ScopedMode() { _mm_setcsr (previous); }
        unsigned previous;
    };
}

TEST (DenormalMode, BlocksRunWithFlushToZeroAndDenormalsAreZeroWhateverTheCallersMode)
{
    for (const bool callerFlushes : { false, true })
    {
        SCOPED_TRACE (callerFlushes ? "caller flushes" : "caller keeps subnormals");

        const unsigned callersMode = callerFlushes ? (_mm_getcsr() | flushToZero | denormalsAreZero)
                                                   : (_mm_getcsr() & ~(flushToZero | denormalsAreZero));
        const ScopedMode mode (callersMode);

        ModeProbe probe;
        FerroxEngine engine (probe);
        engine.prepare (48000.0, 256, 2);
        engine.prepareEngine (engine.getDesignRate());

        juce::AudioBuffer<float> buffer (2, 256);
        buffer.clear();

        // Each HQ switch changes the reported latency, so the probe is called during the next block.
        for (const float hq : { 1.0f, 0.0f, 1.0f })
        {
            EngineParameters parameters;
            parameters.hq = hq;
            parameters.noiseGate = 0.3f;
            engine.updateEngine (parameters);

            const int reportsBefore = probe.reports;
            engine.process (buffer, 2);

            ASSERT_EQ (probe.reports, reportsBefore + 1);
            EXPECT_EQ (probe.modeWhileProcessing & flushToZero, flushToZero);
            EXPECT_EQ (probe.modeWhileProcessing & denormalsAreZero, denormalsAreZero);

            // And the caller gets its own mode back.
            EXPECT_EQ (_mm_getcsr() & (flushToZero | denormalsAreZero), callersMode & (flushToZero | denormalsAreZero));
        }
    }
}
#endif
