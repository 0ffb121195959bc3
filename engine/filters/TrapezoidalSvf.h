#pragma once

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

    design() picks one of twelve output mixes of the band-pass and low-pass taps. The owner sets
    sampleRate and lowRateMaxFrequency (prepare does both). The states pass through a float-sized
    offset on every sample, which wipes out values far below audibility so the recursion can never
    fall into denormals.
*/
class TrapezoidalSvf
{
public:
    int mode = svfLowPass;
    double sampleRate = 44100.0;
    double ic1 = 0.0, ic2 = 0.0;
    double a1 = 1.0, a2 = 0.0, a3 = 0.0;
    double m0 = 0.0, m1 = 0.0, m2 = 0.0;
    double bandOut = 0.0, lowOut = 0.0;
    double frequency = 0.0, q = 0.0, gainDb = 0.0;
    double lowRateMaxFrequency = 44100.0;

    /** Sets the sample rate and the low-rate cut-off limit (0.43 of the rate) and clears the states. */
    void prepare (double newSampleRate) noexcept;

    /** Zeroes the integrators and the remembered outputs. */
    void resetState() noexcept;

    /** Designs the filter; the states carry on. Unknown modes keep the previous coefficients. */
    void design (int newMode, double requestedFrequency, double newQ, double newGainDb) noexcept;

    double process (double x) noexcept
    {
        const double d = x - ic2;
        double bp = a1 * ic1 + a2 * d;
        double lp = ic2 + a2 * ic1 + a3 * d;
        ic1 = 2.0 * bp - ic1;
        ic2 = 2.0 * lp - ic2;

        bp = flush (bp);
        lp = flush (lp);
        ic1 = flush (ic1);
        ic2 = flush (ic2);

        bandOut = bp;
        lowOut = lp;
        return m0 * x + m1 * bp + m2 * lp;
    }

private:
    static double flush (double value) noexcept
    {
        // The float constant 0.1f widened, not the double 0.1: the offset decides what gets wiped.
        constexpr double offset = static_cast<double> (0.1f);
        return (value + offset) - offset;
    }
};
