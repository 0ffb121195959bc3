#include "TrapezoidalSvf.h"

#include <algorithm>
#include <cmath>

namespace
{
    constexpr double pi = 3.14159265358979323846;
}

void TrapezoidalSvf::prepare (double newSampleRate) noexcept
{
    sampleRate = newSampleRate;
    lowRateMaxFrequency = 0.43 * newSampleRate;
    resetState();
}

void TrapezoidalSvf::resetState() noexcept
{
    ic1 = 0.0;
    ic2 = 0.0;
}

void TrapezoidalSvf::design (int newMode, double requestedFrequency, double newQ, double newGainDb) noexcept
{
    mode = newMode;
    q = newQ;
    gainDb = newGainDb;

    const double upperLimit = sampleRate < 44100.0 ? lowRateMaxFrequency : 19000.0;
    const double limited = requestedFrequency < 1.0 ? 1.0 : std::min (requestedFrequency, upperLimit);
    frequency = static_cast<double> (static_cast<float> (limited));

    const double A = std::pow (10.0, gainDb / 40.0);
    const double sqrtA = std::sqrt (A);
    const double tangent = std::tan (pi * frequency / sampleRate);

    double g = tangent;
    double k = 1.0 / q;

    switch (mode)
    {
        case svfPeak:
        case svfBell:                 k = 1.0 / (q * A); break;
        case svfLowPassFixedDamping:
        case svfHighPassFixedDamping: k = 2.0; break;
        case svfLowShelf:             g = tangent / sqrtA; break;
        case svfHighShelf:
        case svfHighPassGainShifted:  g = tangent * sqrtA; break;
        default:                      break;
    }

    double newM0 = 0.0, newM1 = 0.0, newM2 = 0.0;

    switch (mode)
    {
        case svfLowPass:              newM0 = 0.0; newM1 = 0.0;                    newM2 = 1.0;         break;
        case svfHighPass:             newM0 = 1.0; newM1 = -k;                     newM2 = -1.0;        break;
        case svfBandPass:             newM0 = 0.0; newM1 = 1.0;                    newM2 = 0.0;         break;
        case svfNotch:                newM0 = 1.0; newM1 = -k;                     newM2 = 0.0;         break;
        case svfPeak:                 newM0 = 1.0; newM1 = -k;                     newM2 = -2.0;        break;
        case svfAllPass:              newM0 = 1.0; newM1 = -2.0 * k;               newM2 = 0.0;         break;
        case svfBell:                 newM0 = 1.0; newM1 = k * (A * A - 1.0);      newM2 = 0.0;         break;
        case svfLowShelf:             newM0 = 1.0; newM1 = k * (A - 1.0);          newM2 = A * A - 1.0; break;
        case svfHighShelf:            newM0 = A * A; newM1 = k * (1.0 - A) * A;    newM2 = 1.0 - A * A; break;
        case svfLowPassFixedDamping:  newM0 = 0.0; newM1 = 0.0;                    newM2 = 1.0;         break;
        case svfHighPassFixedDamping: newM0 = 1.0; newM1 = -2.0;                   newM2 = -1.0;        break;
        case svfHighPassGainShifted:  newM0 = 1.0; newM1 = -k;                     newM2 = -1.0;        break;
        default:
            return; // an unknown mode leaves the coefficients as they were
    }

    a1 = 1.0 / (1.0 + g * (g + k));
    a2 = g * a1;
    a3 = g * a2;
    m0 = newM0;
    m1 = newM1;
    m2 = newM2;
}
