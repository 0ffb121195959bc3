#pragma once

#include "engine/lanes/SampleLanes.h"

#include <array>
#include <cmath>

/** A one-pole glide towards a target, stepped once per sample.

    Used for the Power and Mix crossfades and for each circuit's make-up gain. prepare() places the
    pole at 100 Hz of the design rate (about 1.6 ms at 44.1 kHz) and restarts from 0; the target is
    left alone so that a glide already asked for carries on after a redesign.
*/
struct OnePoleSmoother
{
    float a = 0.0f;
    float b = 0.0f;
    float state = 0.0f;
    float target = 0.0f;

    /** The glide on a lane set (OneLane or TwoLanes): a pedal circuit steps the make-up gains of two circuits
        side by side. Made from the smoothers with of() and handed back with storeIn(), which writes the state. */
    template <typename LaneSet>
    struct Lanes
    {
        using Float = typename LaneSet::Float;

        Float a, b, state, target;

        static Lanes of (const std::array<const OnePoleSmoother*, LaneSet::count>& smoothers) noexcept
        {
            return { makeLanes<Float> ([&] (int i) { return smoothers[(size_t) i]->a; }),
                     makeLanes<Float> ([&] (int i) { return smoothers[(size_t) i]->b; }),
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
        state = 0.0f;
    }

    float step() noexcept
    {
        auto lanes = Lanes<OneLane>::of ({ this });
        const float value = lanes.step();
        lanes.storeIn ({ this });
        return value;
    }
};
