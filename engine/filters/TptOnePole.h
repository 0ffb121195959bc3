#pragma once

#include "engine/lanes/SampleLanes.h"

#include <array>

/** A one-pole filter in trapezoidal (topology-preserving) form.

    processLowpass returns the low-pass output; the matching high-pass is the input minus it. It runs in single
    precision with the coefficients rounded to float, as designed; a pedal circuit runs the same recursion in double
    precision with the coefficients unrounded (Lanes on a double lane set). The state is kept in double so that
    either can carry it from block to block. Redesigning the cut-off never touches the state, so a filter can be
    retuned while it runs.
*/
class TptOnePole
{
public:
    /** The filter's recursion on a lane set: the filter runs it on one float, and a pedal circuit runs it on one
        double or on the same filter of two circuits side by side. Made from the filters with of() and handed back
        with storeIn(), which writes the running state. */
    template <typename LaneSet>
    struct Lanes
    {
        using Float = typename LaneSet::Float;

        Float g, h, state;

        // The same recursion regrouped (see lowpassRegrouped): h g, h, 2 h - 1 and 2 h g.
        Float inputToOutput, stateToOutput, stateDecay, inputToState;

        static Lanes of (const std::array<const TptOnePole*, LaneSet::count>& filters) noexcept
        {
            Lanes lanes;
            lanes.g = makeLanes<Float> ([&] (int i) { return designValue<Float> (filters[(size_t) i]->g, filters[(size_t) i]->exactG); });
            lanes.h = makeLanes<Float> ([&] (int i) { return designValue<Float> (filters[(size_t) i]->h, filters[(size_t) i]->exactH); });
            lanes.state = makeLanes<Float> ([&] (int i) { return filters[(size_t) i]->state; });

            lanes.inputToOutput = lanes.h * lanes.g;
            lanes.stateToOutput = lanes.h;
            lanes.stateDecay = Float (2.0f) * lanes.h - Float (1.0f);
            lanes.inputToState = Float (2.0f) * lanes.inputToOutput;
            return lanes;
        }

        void storeIn (const std::array<TptOnePole*, LaneSet::count>& filters) const noexcept
        {
            for (size_t i = 0; i < filters.size(); ++i)
                filters[i]->state = laneOf (state, static_cast<int> (i));
        }

        /** The low-pass output, as designed: v = (g x + state) h, then state = 2 v - state. */
        Float lowpass (Float x) noexcept
        {
            const Float v = (g * x + state) * h;
            state = Float (2.0f) * v - state;
            return v;
        }

        /** The same, regrouped by what the terms multiply: v = h g x + h state and state = (2 h - 1) state + 2 h g x.
            The state then waits for one multiplication and one addition per sample instead of four operations,
            and the input reaches the output through one multiplication and one addition. In double precision
            the regrouping changes nothing audible; the float filter keeps the designed order. */
        Float lowpassRegrouped (Float x) noexcept
        {
            const Float v = inputToOutput * x + stateToOutput * state;
            state = stateDecay * state + inputToState * x;
            return v;
        }
    };

    /** Sets the rate the next setCutoff designs for; the coefficients and the state stay as they are. */
    void setSampleRate (double newSampleRate) noexcept;

    /** Designs the filter. The cut-off is rounded to single precision, raised to 1 Hz when below it and
        limited to maxFilterFrequency of the sample rate; the tangent is evaluated in double, then g and h are
        kept both rounded to float (h worked out from the rounded g in float) and in double.
    */
    void setCutoff (double frequency) noexcept;

    float processLowpass (float x) noexcept
    {
        auto lanes = Lanes<OneLane>::of ({ this });
        const float v = lanes.lowpass (x);
        lanes.storeIn ({ this });
        return v;
    }

    float processHighpass (float x) noexcept
    {
        return x - processLowpass (x);
    }

    double getSampleRate() const noexcept { return sampleRate; }

    /** The clamped cut-off of the last setCutoff call. */
    float getCutoff() const noexcept { return cutoff; }

    /** The designed coefficients: g = tan (pi fc / fs) and h = 1 / (g + 1). */
    float getG() const noexcept { return g; }
    float getH() const noexcept { return h; }

    double getState() const noexcept { return state; }

private:
    double sampleRate = 44100.0;
    double state = 0.0;
    float g = 0.0f;
    float h = 1.0f;
    double exactG = 0.0;
    double exactH = 1.0;
    float cutoff = 0.0f;
};
