// The engine's tanh and its saturating one-pole against the functions they stand for, computed in long double.

#include "engine/lanes/EngineArithmetic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
    double relativeError (double value, long double exact)
    {
        return static_cast<double> (std::abs ((static_cast<long double> (value) - exact) / exact));
    }
}

TEST (RationalTanh, StaysWithinThreeHundredMillionthsOfTanhEverywhere)
{
    double worst = 0.0;

    // Densely through the rational's range, then out to where tanh is 1 in double precision and beyond.
    for (int i = 1; i <= 400000; ++i)
    {
        const double x = 20.0 * i / 400000.0;

        for (const double signedX : { x, -x })
        {
            const double y = RationalTanh::tanhOf (signedX);
            worst = std::max (worst, relativeError (y, std::tanh (static_cast<long double> (signedX))));
            ASSERT_EQ (std::signbit (y), std::signbit (signedX)) << signedX;
        }
    }

    EXPECT_LT (worst, 3.1e-8);
    std::printf ("largest relative error of the rational tanh: %.3g\n", worst);

    // Tiny arguments come back as themselves, as tanh does to double precision.
    for (const double x : { 1.0e-300, 1.0e-20, -3.0e-12 })
        EXPECT_EQ (RationalTanh::tanhOf (x), x);

    EXPECT_EQ (RationalTanh::tanhOf (0.0), 0.0);
    EXPECT_NEAR (RationalTanh::tanhOf (std::numeric_limits<double>::infinity()), 1.0, 3.1e-8);
    EXPECT_TRUE (std::isnan (RationalTanh::tanhOf (std::numeric_limits<double>::quiet_NaN())));
}

TEST (RationalTanh, PairsGiveEachLanesOwnValueBitForBit)
{
    for (const double x : { -40.0, -9.0, -8.999, -1.3, -1.0e-9, 0.0, 0.25, 3.7, 9.0, 12.0 })
    {
        const DoublePair pair = RationalTanh::tanhOf (DoublePair (x, -0.5 * x));
        EXPECT_EQ (pair.lane (0), RationalTanh::tanhOf (x)) << x;
        EXPECT_EQ (pair.lane (1), RationalTanh::tanhOf (-0.5 * x)) << x;
    }
}

TEST (RationalTanh, SaturatorGivesTheOnePolesOutputInOneDivision)
{
    // y = a / (1 + g tanh (b) / b) with b = a / (1 + g), for cut-offs from a few Hz at 384 kHz to 19 kHz at 44.1 kHz
    // (g from 4e-5 to 3.3), across the rational's range and beyond it.
    double worst = 0.0;

    for (const double g : { 4.0e-5, 0.0048, 0.047, 0.6, 3.3 })
    {
        for (int i = -4000; i <= 4000; ++i)
        {
            const double a = i * (0.03 + 0.0001 * std::abs (i));
            const long double b = static_cast<long double> (a) / (1.0L + g);
            const long double ratio = b == 0.0L ? 1.0L : std::tanh (b) / b;
            const long double exact = static_cast<long double> (a) / (1.0L + g * ratio);

            // The saturator starts from the state a - g * tanh (v); tanh (v) = 0 makes a its state.
            auto saturator = EngineArithmetic::Saturator<double>::of (g, 1.0 / (1.0 + g), a);
            const double y = saturator.next (0.0);

            if (a == 0.0)
                EXPECT_EQ (y, 0.0);
            else
                worst = std::max (worst, relativeError (y, exact));

            EXPECT_EQ (saturator.state(), 2.0 * y - a) << a;
        }
    }

    EXPECT_LT (worst, 4.0e-8);
    std::printf ("largest relative error of the saturator's output: %.3g\n", worst);
}
