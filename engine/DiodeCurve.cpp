#include "DiodeCurve.h"

#include <cmath>

int DiodeCurve::pointCount (double rangeLow, double rangeHigh) noexcept
{
    return static_cast<int> ((std::abs (rangeLow) + 1.0 + rangeHigh) / 0.01);
}

void DiodeCurve::build()
{
    const int count = pointCount (lo, hi);

    values.clear();
    values.reserve (static_cast<size_t> (count));

    // The sweep positions are laid out in single precision.
    const float low = static_cast<float> (lo);
    const float high = static_cast<float> (hi);
    const float spacing = (high - low) / static_cast<float> (count - 1);

    const double n = diode.emissionCoefficient;
    const double vt = diode.thermalVoltage;
    const double f = k * (-2.0) * diode.seriesResistance * diode.saturationCurrent;
    const double derivativeScale = f / n / vt;
    const double tolerance = static_cast<double> (1e-5f);

    for (int i = 0; i < count; ++i)
    {
        const double u = static_cast<double> (low + spacing * static_cast<float> (i));
        const double e = (u - state) * k + state;

        double v = 0.0;
        double next = 0.0;

        for (;;)
        {
            const double s = v / n / vt;
            const double residual = f * std::sinh (s) + e - v;
            next = v - residual / (derivativeScale * std::cosh (s) - 1.0);

            if (std::abs (next - v) < tolerance)
                break;

            const bool mayContinue = iterations < maxIterations;
            ++iterations;

            if (! mayContinue)
                break;

            v = next;
        }

        iterations = 0;
        state = 2.0 * next - state;
        values.push_back (static_cast<float> (next));
    }
}
