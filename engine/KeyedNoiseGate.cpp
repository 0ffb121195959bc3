#include "KeyedNoiseGate.h"

#include "ExactFloatExp.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>

namespace
{
    float coefficientForMilliseconds (double milliseconds, double rate) noexcept
    {
        return static_cast<float> (std::exp (-1.0 / (milliseconds * rate * 0.001)));
    }

    // The counters only need to tell whether the hold time has passed; stopping at the top keeps
    // that answer right however long a branch lasts.
    void countUp (int& counter) noexcept
    {
        if (counter < INT_MAX)
            ++counter;
    }
}

void KeyedNoiseGate::prepare (double hostRate) noexcept
{
    sampleRate = hostRate;
    coefA = static_cast<float> (std::exp (-1.0 / (hostRate * 10.0 * 0.001)));
    coefB = static_cast<float> (std::exp (-1.0 / (hostRate * 100.0 * 0.001)));
    threshold = 3.1622778e-5f;
    holdSamples = static_cast<float> (3.0 * hostRate * 0.001);
    adaptCoef = coefficientForMilliseconds (200.0, hostRate);
    baseTimeA = 40.0f;
    baseTimeB = 40.0f;
    adaptive = true;

    // The rate changed the coefficients of every time: forget the remembered ones.
    lastTimeA = -1.0f;
    lastTimeB = -1.0f;
}

float KeyedNoiseGate::process (float key, float x) noexcept
{
    if (adaptive)
    {
        const float s = key * key;
        const float w = adaptCoef;
        peak = std::max (peak * w + s * (1.0f - w), s);
        meanSquare = static_cast<float> (static_cast<double> (w * meanSquare + (1.0f - w) * s) + 1e-13);
        squaredCrestFactor = static_cast<float> (static_cast<double> (peak / meanSquare) + 1e-13);

        const float tA = 2.0f * baseTimeA / squaredCrestFactor;
        const float tB = 2.0f * baseTimeB / squaredCrestFactor;
        const float timeA = std::max (3.0f, tA);
        const float timeB = std::max (3.0f, tB - tA);

        // The same exp(-1 / (time * rate * 0.001)) as prepare's, rounded to float. A time equal to the last one
        // reuses its coefficient (with equal base times timeB never leaves 3 ms), and a new one takes the exact
        // shortcut of exactFloatExp instead of a full exp call.
        if (! std::equal_to<float>() (timeA, lastTimeA))
        {
            lastTimeA = timeA;
            lastCoefA = exactFloatExp (-1.0 / (static_cast<double> (timeA) * sampleRate * 0.001));
        }

        if (! std::equal_to<float>() (timeB, lastTimeB))
        {
            lastTimeB = timeB;
            lastCoefB = exactFloatExp (-1.0 / (static_cast<double> (timeB) * sampleRate * 0.001));
        }

        coefA = lastCoefA;
        coefB = lastCoefB;
    }

    // The envelope rises by a share of the excess and decays with the opening coefficient.
    const double k = std::abs (static_cast<double> (key));
    const double env = static_cast<double> (envelope);
    envelope = static_cast<float> (std::max (k - env, 0.0) * (1.0 - static_cast<double> (coefA))
                                   + static_cast<double> (coefB) * env);

    target = envelope < threshold ? 0.0f : 1.0f;

    if (previousGain > target)
    {
        openCount = 0;
        countUp (closeCount);

        if (! (holdSamples > static_cast<float> (closeCount)))
            gain = coefA * gain + (1.0f - coefA) * target;
    }
    else
    {
        closeCount = 0;
        countUp (openCount);

        if (! (holdSamples > static_cast<float> (openCount)))
            gain = coefB * gain + (1.0f - coefB) * target;
    }

    previousGain = gain;
    return x * gain;
}
