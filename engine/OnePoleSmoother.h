#pragma once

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

    void prepare (double designRate) noexcept
    {
        const float h = expf (-6.2831855f / (static_cast<float> (designRate) * 0.01f));
        a = h;
        b = 1.0f - h;
        state = 0.0f;
    }

    float step() noexcept
    {
        state = target * b + state * a;
        return state;
    }
};
