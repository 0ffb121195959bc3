#pragma once

#include "engine/lanes/SampleLanes.h"

#include <array>

/** Output shapes of TrapezoidalSvf::design. */
enum SvfMode
{
    svfLowPass = 0,
    svfHighPass = 1,
    svfBandPass = 2,
    svfNotch = 3,
    svfPeak = 4,
    svfAllPass = 5,
    svfBell = 6,
    svfLowShelf = 7,
    svfHighShelf = 8,
    svfLowPassFixedDamping = 9,
    svfHighPassFixedDamping = 10,
    svfHighPassGainShifted = 11
};

/** A double-precision linear state-variable filter whose two integrators use the trapezoidal rule.

    design() picks one of twelve output mixes of the band-pass and low-pass taps. prepare() sets the sample rate
    and the low-rate cut-off limit. The recursion relies on the engine's flush-to-zero and denormals-are-zero modes
    to keep decaying states out of the subnormal range.
*/
class TrapezoidalSvf
{
public:
    /** The filter's recursion on a lane set, on its Double lanes: the filter runs it on one double, and a pedal
        circuit runs it on the same filter of two circuits side by side. Made from the filters with of() and handed
        back with storeIn(), which writes the running state. */
    template <typename LaneSet>
    struct Lanes
    {
        using Double = typename LaneSet::Double;

        // The design: integrator gains and output mix, and the same regrouped for process() (see there).
        Double a1, a2, a3, m0, m1, m2;
        Double inputToOutput, firstToOutput, secondToOutput, firstDecay, twiceA2, twiceA3;

        // The two integrator states.
        Double ic1, ic2;

        static Lanes of (const std::array<const TrapezoidalSvf*, LaneSet::count>& filters) noexcept
        {
            const auto lanesOf = [&] (double TrapezoidalSvf::* field)
            {
                return makeLanes<Double> ([&] (int i) { return filters[(size_t) i]->*field; });
            };

            Lanes lanes;
            lanes.a1 = lanesOf (&TrapezoidalSvf::a1);
            lanes.a2 = lanesOf (&TrapezoidalSvf::a2);
            lanes.a3 = lanesOf (&TrapezoidalSvf::a3);
            lanes.m0 = lanesOf (&TrapezoidalSvf::m0);
            lanes.m1 = lanesOf (&TrapezoidalSvf::m1);
            lanes.m2 = lanesOf (&TrapezoidalSvf::m2);
            lanes.ic1 = lanesOf (&TrapezoidalSvf::ic1);
            lanes.ic2 = lanesOf (&TrapezoidalSvf::ic2);

            const Double one (1.0), two (2.0);
            lanes.inputToOutput = lanes.m0 + lanes.m1 * lanes.a2 + lanes.m2 * lanes.a3;
            lanes.firstToOutput = lanes.m1 * lanes.a1 + lanes.m2 * lanes.a2;
            lanes.secondToOutput = lanes.m2 * (one - lanes.a3) - lanes.m1 * lanes.a2;
            lanes.firstDecay = two * lanes.a1 - one;
            lanes.twiceA2 = two * lanes.a2;
            lanes.twiceA3 = two * lanes.a3;
            return lanes;
        }

        void storeIn (const std::array<TrapezoidalSvf*, LaneSet::count>& filters) const noexcept
        {
            for (size_t i = 0; i < filters.size(); ++i)
            {
                const auto lane = static_cast<int> (i);
                filters[i]->ic1 = laneOf (ic1, lane);
                filters[i]->ic2 = laneOf (ic2, lane);
            }
        }

        /** One sample. With d = x - ic2, the band-pass tap a1 ic1 + a2 d, the low-pass tap ic2 + a2 ic1 + a3 d and
            the output mix m0 x + m1 bp + m2 lp are regrouped by what they multiply, so that the input reaches the
            output through one multiplication and one addition while the states' share is worked out beside it:
            y = (m0 + m1 a2 + m2 a3) x + ((m1 a1 + m2 a2) ic1 + (m2 (1 - a3) - m1 a2) ic2); the integrators move to
            2 bp - ic1 and 2 lp - ic2 in the same way. */
        Double process (Double x) noexcept
        {
            const Double d = x - ic2;
            const Double y = inputToOutput * x + (firstToOutput * ic1 + secondToOutput * ic2);
            const Double nextIc1 = firstDecay * ic1 + twiceA2 * d;
            ic2 = ic2 + (twiceA2 * ic1 + twiceA3 * d);
            ic1 = nextIc1;
            return y;
        }
    };

    /** Sets the sample rate and the low-rate cut-off limit (0.43 of the rate) and clears the states. */
    void prepare (double newSampleRate) noexcept;

    /** Zeroes the integrators. */
    void resetState() noexcept;

    /** Designs the filter; the states carry on. Unknown modes keep the previous coefficients. */
    void design (int newMode, double requestedFrequency, double newQ, double newGainDb) noexcept;

    double process (double x) noexcept
    {
        auto lanes = Lanes<OneLane>::of ({ this });
        const double y = lanes.process (x);
        lanes.storeIn ({ this });
        return y;
    }

    double getSampleRate() const noexcept { return sampleRate; }

    /** The frequency of the last design, after the clamp and the rounding to single precision. */
    double getFrequency() const noexcept { return frequency; }

    /** The two integrator states. */
    double getFirstIntegrator() const noexcept { return ic1; }
    double getSecondIntegrator() const noexcept { return ic2; }

private:
    int mode = svfLowPass;
    double sampleRate = 44100.0;
    double ic1 = 0.0, ic2 = 0.0;
    double a1 = 1.0, a2 = 0.0, a3 = 0.0;
    double m0 = 0.0, m1 = 0.0, m2 = 0.0;
    double frequency = 0.0, q = 0.0, gainDb = 0.0;
    double lowRateMaxFrequency = 44100.0;
};
