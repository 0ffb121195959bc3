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
    and the low-rate cut-off limit. The states pass through a float-sized offset on every
    sample, which wipes out values far below audibility so the recursion can never fall into denormals.
*/
class TrapezoidalSvf
{
public:
    /** The filter's recursion on a lane set (OneLane or TwoLanes), on its Double lanes: the filter runs it on one
        double, and a pedal circuit runs it on the same filter of two circuits side by side. Made from the filters
        with of() and handed back with storeIn(), which writes the running state. */
    template <typename LaneSet>
    struct Lanes
    {
        using Double = typename LaneSet::Double;

        Double a1, a2, a3, m0, m1, m2;
        Double ic1, ic2, bandOut, lowOut;

        static Lanes of (const std::array<const TrapezoidalSvf*, LaneSet::count>& filters) noexcept
        {
            const auto lanesOf = [&] (double TrapezoidalSvf::* field)
            {
                return makeLanes<Double> ([&] (int i) { return filters[(size_t) i]->*field; });
            };

            return { lanesOf (&TrapezoidalSvf::a1), lanesOf (&TrapezoidalSvf::a2), lanesOf (&TrapezoidalSvf::a3),
                     lanesOf (&TrapezoidalSvf::m0), lanesOf (&TrapezoidalSvf::m1), lanesOf (&TrapezoidalSvf::m2),
                     lanesOf (&TrapezoidalSvf::ic1), lanesOf (&TrapezoidalSvf::ic2),
                     lanesOf (&TrapezoidalSvf::bandOut), lanesOf (&TrapezoidalSvf::lowOut) };
        }

        void storeIn (const std::array<TrapezoidalSvf*, LaneSet::count>& filters) const noexcept
        {
            for (size_t i = 0; i < filters.size(); ++i)
            {
                const auto lane = static_cast<int> (i);
                filters[i]->ic1 = laneOf (ic1, lane);
                filters[i]->ic2 = laneOf (ic2, lane);
                filters[i]->bandOut = laneOf (bandOut, lane);
                filters[i]->lowOut = laneOf (lowOut, lane);
            }
        }

        Double process (Double x) noexcept
        {
            const Double d = x - ic2;
            Double bp = a1 * ic1 + a2 * d;
            Double lp = ic2 + a2 * ic1 + a3 * d;
            ic1 = Double (2.0) * bp - ic1;
            ic2 = Double (2.0) * lp - ic2;

            bp = flush (bp);
            lp = flush (lp);
            ic1 = flush (ic1);
            ic2 = flush (ic2);

            bandOut = bp;
            lowOut = lp;
            return m0 * x + m1 * bp + m2 * lp;
        }

    private:
        static Double flush (Double value) noexcept
        {
            // The float constant 0.1f widened, not the double 0.1: the offset decides what gets wiped.
            const Double offset (static_cast<double> (0.1f));
            return (value + offset) - offset;
        }
    };

    /** Sets the sample rate and the low-rate cut-off limit (0.43 of the rate) and clears the states. */
    void prepare (double newSampleRate) noexcept;

    /** Zeroes the integrators and the remembered outputs. */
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
    double bandOut = 0.0, lowOut = 0.0;
    double frequency = 0.0, q = 0.0, gainDb = 0.0;
    double lowRateMaxFrequency = 44100.0;
};
