#include "DiodeShaper.h"

#include "filters/FilterLimits.h"

#include <algorithm>
#include <cmath>

namespace
{
    const DiodeCurve& curveFor (float x, const DiodeCurve& positiveCurve, const DiodeCurve& negativeCurve) noexcept
    {
        return std::signbit (x) ? negativeCurve : positiveCurve;
    }

    float interpolateCurve (const DiodeCurve& curve, float x) noexcept
    {
        const std::vector<float>& c = curve.values;
        const int last = static_cast<int> (c.size()) - 1;

        if (last < 0)
            return 0.0f;

        const float low = static_cast<float> (curve.lo);
        const float high = static_cast<float> (curve.hi);
        const float xc = std::min (std::max (x, low), high);
        const float p = (xc - low) * (static_cast<float> (last) / (high - low));

        const int j = std::min (std::max (static_cast<int> (p), 0), last);
        const int j2 = std::min (j + 1, last);
        const float f = p - static_cast<float> (j);

        const float cj = c[static_cast<std::size_t> (j)];
        return std::fma (f, c[static_cast<std::size_t> (j2)], std::fma (-f, cj, cj));
    }
}

void DiodeShaper::prepare (double rate)
{
    sampleRate = rate;

    // The curves' low-pass sits at 19 kHz (or 0.43 of a low rate); pi and 0.43 are the float constants.
    const double fc = rate < 44100.0 ? static_cast<double> (0.43f) * rate : 19000.0;
    const double g = std::tan (static_cast<double> (3.14159265f) * fc / rate);
    const double k = g / (1.0 + g);

    for (DiodeCurve* curve : { &positive, &negative })
    {
        curve->g = g;
        curve->k = k;
        curve->build();
        curve->diode = diodeRecord (1);
        curve->state = 0.0;
        curve->build();
    }

    prepareHighPass (rate);
}

void DiodeShaper::prepareHighPass (double rate) noexcept
{
    sampleRate = rate;
    highPass.setSampleRate (rate);
    highPass.setCutoff (std::min (maxFilterFrequency (rate), 5.0f));
}

void DiodeShaper::settleOnSilence() noexcept
{
    // Silence reads the table at 0, a constant the blocker's low-pass follows. Starting the low-pass at that value,
    // its recursion comes to rest within a few steps, on the state silence leaves (or the pair of states it
    // alternates between, in which case the last of the steps stands).
    constexpr int maximumSteps = 64;
    const float offset = lookup (0.0f);

    auto lanes = Lanes<OneLane>::of ({ this });
    lanes.highPass.state = offset;

    for (int step = 0; step < maximumSteps; ++step)
    {
        const float before = lanes.highPass.state;
        lanes.highPass.lowpass (offset);

        if (lanes.highPass.state == before)
            break;
    }

    lanes.storeIn ({ this });
}

void DiodeShaper::setDiodes (const DiodeModel& positiveDiode, const DiodeModel& negativeDiode)
{
    const auto startDischarged = [] (DiodeCurve& curve, const DiodeModel& diode)
    {
        curve.diode = diode;
        curve.state = 0.0;
        curve.lo = -5.0;
        curve.hi = 5.0;
    };

    startDischarged (positive, positiveDiode);
    startDischarged (negative, negativeDiode);

    positive.build();
    negative.build();

    lo = -5.0;
    hi = 5.0;
    build();
}

void DiodeShaper::build()
{
    const int count = DiodeCurve::pointCount (lo, hi);

    table.clear();
    table.shrink_to_fit();
    table.reserve (static_cast<std::size_t> (std::max (count, 0)));

    const float low = static_cast<float> (lo);
    const float high = static_cast<float> (hi);
    const float spacing = (high - low) / static_cast<float> (count - 1);

    for (int i = 0; i < count; ++i)
    {
        const float x = low + spacing * static_cast<float> (i);
        table.push_back (interpolateCurve (curveFor (x, positive, negative), x));
    }
}
