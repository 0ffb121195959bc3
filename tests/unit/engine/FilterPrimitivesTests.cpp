#include "engine/OnePoleSmoother.h"
#include "engine/filters/FilterLimits.h"
#include "engine/filters/TptOnePole.h"
#include "engine/filters/TrapezoidalSvf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
    constexpr double pi = 3.14159265358979323846;

    /** Peak output of a filter fed a sine of the given frequency, measured after it has settled. */
    template <typename Filter>
    double sineGain (Filter&& filter, double frequency, double rate)
    {
        const int settle = static_cast<int> (rate);
        double peak = 0.0;

        for (int n = 0; n < settle + static_cast<int> (rate / 10); ++n)
        {
            const double y = filter (std::sin (2.0 * pi * frequency * n / rate));

            if (n >= settle)
                peak = std::max (peak, std::abs (y));
        }

        return peak;
    }
}

TEST (FilterLimits, FollowsTheRateBelow44100AndIsFixedAbove)
{
    EXPECT_FLOAT_EQ (maxFilterFrequency (32000.0), 13760.0f);
    EXPECT_FLOAT_EQ (maxFilterFrequency (22050.0), 9481.5f);
    EXPECT_FLOAT_EQ (maxFilterFrequency (44100.0), 19000.0f);
    EXPECT_FLOAT_EQ (maxFilterFrequency (96000.0), 19000.0f);
}

TEST (TptOnePole, CutoffIsClampedToOneHertzAndTheRateLimit)
{
    struct Case { double rate, requested, expected; };

    for (const Case& c : { Case { 44100.0, 0.2, 1.0 },
                           Case { 44100.0, 30000.0, 19000.0 },
                           Case { 32000.0, 30000.0, 13760.0 },
                           Case { 48000.0, 312.0, 312.0 } })
    {
        TptOnePole filter;
        filter.setSampleRate (c.rate);
        filter.setCutoff (c.requested);

        SCOPED_TRACE (c.requested);
        EXPECT_FLOAT_EQ (filter.getCutoff(), static_cast<float> (c.expected));
        EXPECT_FLOAT_EQ (filter.getG(), static_cast<float> (std::tan (c.expected * pi / c.rate)));
        EXPECT_FLOAT_EQ (filter.getH(), 1.0f / (filter.getG() + 1.0f));
    }
}

TEST (TptOnePole, ConstantInputSettlesToLowPassOutputAndZeroHighPass)
{
    TptOnePole lowPass;
    lowPass.setCutoff (50.0);
    TptOnePole highPass = lowPass;

    float low = 0.0f, high = 1.0f;

    for (int n = 0; n < 44100; ++n)
    {
        low = lowPass.processLowpass (0.75f);
        high = highPass.processHighpass (0.75f);
    }

    // Single precision leaves a small dead band around the exact fixed point.
    EXPECT_NEAR (low, 0.75f, 1e-5f);
    EXPECT_NEAR (high, 0.0f, 1e-5f);
}

TEST (TptOnePole, LowPassIsThreeDecibelsDownAtItsCutoff)
{
    TptOnePole filter;
    filter.setSampleRate (48000.0);
    filter.setCutoff (1000.0);

    const double gain = sineGain ([&] (double x) { return static_cast<double> (filter.processLowpass (static_cast<float> (x))); },
                                  1000.0, 48000.0);
    EXPECT_NEAR (gain, std::sqrt (0.5), 0.005);
}

TEST (TptOnePole, RedesignKeepsTheState)
{
    TptOnePole filter;
    filter.setCutoff (100.0);

    for (int n = 0; n < 100; ++n)
        filter.processLowpass (1.0f);

    const float stateBefore = filter.getState();
    filter.setSampleRate (96000.0);
    filter.setCutoff (2000.0);
    EXPECT_EQ (filter.getState(), stateBefore);
}

TEST (TrapezoidalSvf, BellAtZeroDecibelsPassesItsInputExactly)
{
    for (const double frequency : { 40.0, 290.0, 1350.79, 18000.0 })
    {
        for (const double q : { 0.3, 0.88, 4.0 })
        {
            TrapezoidalSvf bell;
            bell.prepare (44100.0);
            bell.design (svfBell, frequency, q, 0.0);

            for (int n = 0; n < 500; ++n)
            {
                const double x = std::sin (0.37 * n) + 0.25 * std::cos (0.011 * n);
                ASSERT_EQ (bell.process (x), x) << "f " << frequency << " q " << q << " n " << n;
            }
        }
    }
}

TEST (TrapezoidalSvf, DesignClampsTheFrequencyAndRoundsItToFloat)
{
    struct Case { double rate, requested, expected; };

    for (const Case& c : { Case { 44100.0, 0.5, 1.0 },
                           Case { 44100.0, 25000.0, 19000.0 },
                           Case { 32000.0, 20000.0, static_cast<double> (static_cast<float> (0.43 * 32000.0)) },
                           Case { 44100.0, 83.4405, static_cast<double> (83.4405f) } })
    {
        TrapezoidalSvf filter;
        filter.prepare (c.rate);
        filter.design (svfBell, c.requested, 1.0, 3.0);
        EXPECT_EQ (filter.getFrequency(), c.expected) << c.requested;
    }
}

TEST (TrapezoidalSvf, ModesHaveTheirTextbookGainsAtDcCentreAndNyquistSide)
{
    // Gains measured with sines: near DC (20 Hz), at the 1 kHz design frequency and high up (15 kHz).
    struct Case { int mode; double gainDb; double dc, centre, high; };
    const double bellGain = std::pow (10.0, 6.0 / 20.0);

    for (const Case& c : { Case { svfLowPass, 0.0, 1.0, 1.0, 0.0 },        // q = 1: unity at the centre
                           Case { svfHighPass, 0.0, 0.0, 1.0, 1.0 },
                           Case { svfBandPass, 0.0, 0.0, 1.0, 0.0 },
                           Case { svfNotch, 0.0, 1.0, 0.0, 1.0 },
                           Case { svfAllPass, 0.0, 1.0, 1.0, 1.0 },
                           Case { svfBell, 6.0, 1.0, bellGain, 1.0 },
                           Case { svfLowShelf, 6.0, bellGain, std::sqrt (bellGain), 1.0 },
                           Case { svfHighShelf, 6.0, 1.0, std::sqrt (bellGain), bellGain },
                           Case { svfLowPassFixedDamping, 0.0, 1.0, 0.5, 0.0 },
                           Case { svfHighPassFixedDamping, 0.0, 0.0, 0.5, 1.0 } })
    {
        const double measured[3] = { 20.0, 1000.0, 15000.0 };
        const double expected[3] = { c.dc, c.centre, c.high };

        for (int i = 0; i < 3; ++i)
        {
            TrapezoidalSvf filter;
            filter.prepare (48000.0);
            filter.design (c.mode, 1000.0, 1.0, c.gainDb);

            const double gain = sineGain ([&] (double x) { return filter.process (x); }, measured[i], 48000.0);
            EXPECT_NEAR (gain, expected[i], 0.06 * std::max (1.0, expected[i])) << "mode " << c.mode << " at " << measured[i] << " Hz";
        }
    }
}

TEST (TrapezoidalSvf, StatesNeverBecomeDenormal)
{
    TrapezoidalSvf filter;
    filter.prepare (44100.0);
    filter.design (svfBell, 85.0, 1.36, 9.8);

    filter.process (1.0);

    for (int n = 0; n < 200000; ++n)
    {
        const double y = filter.process (n % 2 == 0 ? 1e-30 : 0.0);
        ASSERT_NE (std::fpclassify (y), FP_SUBNORMAL) << n;
        ASSERT_NE (std::fpclassify (filter.getFirstIntegrator()), FP_SUBNORMAL) << n;
        ASSERT_NE (std::fpclassify (filter.getSecondIntegrator()), FP_SUBNORMAL) << n;
    }

    // The offset quantises the states to steps of about 1e-17, so the decayed impulse ends in at most
    // a tiny limit cycle, far above the denormal range.
    EXPECT_LT (std::abs (filter.getFirstIntegrator()), 1e-14);
    EXPECT_LT (std::abs (filter.getSecondIntegrator()), 1e-14);
}

TEST (OnePoleSmoother, PoleSitsAtOneHundredHertzOfTheDesignRate)
{
    for (const double rate : { 44100.0, 48000.0, 88200.0 })
    {
        OnePoleSmoother smoother;
        smoother.target = 0.7f;
        smoother.state = 0.3f;
        smoother.prepare (rate);

        EXPECT_NEAR (smoother.a, std::exp (-2.0 * pi * 100.0 / rate), 1e-6) << rate;
        EXPECT_FLOAT_EQ (smoother.a + smoother.b, 1.0f);
        EXPECT_EQ (smoother.state, 0.0f) << "prepare restarts from 0";
        EXPECT_EQ (smoother.target, 0.7f) << "prepare keeps the target";

        // One time constant (1 / (2 pi 100 Hz)) brings it to 1 - 1/e of the target.
        const int timeConstant = static_cast<int> (std::lround (rate / (2.0 * pi * 100.0)));

        for (int n = 0; n < timeConstant; ++n)
            smoother.step();

        EXPECT_NEAR (smoother.state, 0.7f * (1.0f - std::exp (-1.0f)), 0.01f) << rate;
    }
}
