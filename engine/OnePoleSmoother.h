#pragma once

#include "engine/lanes/SampleLanes.h"

#include <array>
#include <cmath>

/** A one-pole glide towards a target, stepped once per sample.

    Used for the Power and Mix crossfades and for each circuit's make-up gain. prepare() places the
    pole at 100 Hz of the design rate (about 1.6 ms at 44.1 kHz) and restarts from 0; the target is
    left alone so that a glide already asked for carries on after a redesign.

    step() glides in single precision with the pole rounded to float, as the crossfades do; there the glide
    stops short of its target where a step becomes smaller than half a float's rounding step (1 - 9.1e-6 at
    192 kHz). A pedal circuit glides its make-up gain in double precision with the pole unrounded (Lanes on a
    double lane set), which reaches the target to within about 1e-13. The state is kept in double for either.
*/
struct OnePoleSmoother
{
    float a = 0.0f;
    float b = 0.0f;
    double pole = 0.0;
    double state = 0.0;
    float target = 0.0f;

    /** The glide on a lane set: a pedal circuit steps its make-up gain on one double or the make-up gains of two
        circuits side by side. Made from the smoothers with of() and handed back with storeIn(), which writes the
        state. */
    template <typename LaneSet>
    struct Lanes
    {
        using Float = typename LaneSet::Float;

        Float a, b, state, target;

        static Lanes of (const std::array<const OnePoleSmoother*, LaneSet::count>& smoothers) noexcept
        {
            return { makeLanes<Float> ([&] (int i) { return designValue<Float> (smoothers[(size_t) i]->a, smoothers[(size_t) i]->pole); }),
                     makeLanes<Float> ([&] (int i) { return designValue<Float> (smoothers[(size_t) i]->b, 1.0 - smoothers[(size_t) i]->pole); }),
                     makeLanes<Float> ([&] (int i) { return smoothers[(size_t) i]->state; }),
                     makeLanes<Float> ([&] (int i) { return smoothers[(size_t) i]->target; }) };
        }

        void storeIn (const std::array<OnePoleSmoother*, LaneSet::count>& smoothers) const noexcept
        {
            for (size_t i = 0; i < smoothers.size(); ++i)
                smoothers[i]->state = laneOf (state, static_cast<int> (i));
        }

        Float step() noexcept
        {
            state = target * b + state * a;
            return state;
        }
    };

    void prepare (double designRate) noexcept
    {
        const float h = expf (-6.2831855f / (static_cast<float> (designRate) * 0.01f));
        a = h;
        b = 1.0f - h;
        pole = std::exp (-2.0 * 3.14159265358979323846 * 100.0 / designRate);
        state = 0.0;
    }

    /** One step of the glide in single precision; returns the new state. */
    float step() noexcept
    {
        auto lanes = Lanes<OneLane>::of ({ this });
        const float value = lanes.step();
        lanes.storeIn ({ this });
        return value;
    }
};
