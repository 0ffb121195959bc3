#include "ToneStack.h"

#include <algorithm>
#include <cmath>

namespace
{
    constexpr double pi = 3.14159265358979323846;
    constexpr double minimumGainDb = -15.0;
}

float toneControlPosition (float control) noexcept
{
    const float a = 2.0f * control - 1.0f;
    float w = exp2f (4.0f * std::abs (a)) * 0.06666667f - 0.06666667f;

    if (std::signbit (a))
        w = -w;

    return (w + 1.0f) * 0.5f;
}

ToneStackDesign designToneStack (const CircuitComponents& c, const ToneStackRules& rules,
                                 float toneLowControl, float toneHighControl) noexcept
{
    ToneStackDesign d;

    const float pLow = toneControlPosition (toneLowControl);
    const float pHigh = toneControlPosition (toneHighControl);

    // Low bell: the potentiometer's share is rounded to float before the series resistor is added.
    const double lowResistance = static_cast<double> (static_cast<float> (static_cast<double> (pLow) * c.rLowPot)) + c.rLowSeries;
    d.lowFrequency = 1.0 / (2.0 * pi * std::sqrt (c.cLowA * c.cLowB * c.rLowGyrator * lowResistance));
    d.lowQ = rules.lowQFromPot ? 0.5 * std::sqrt (lowResistance * c.cLowA / (c.rLowGyrator * c.cLowB))
                               : c.lowBandQ;

    if (rules.flat)
    {
        d.lowGainDb = 0.0;
    }
    else
    {
        const double gain = static_cast<double> (2.0f * pLow - 1.0f) * 15.0;
        d.lowGainDb = gain < minimumGainDb ? minimumGainDb : std::min (c.lowMaxGainDb, gain);
    }

    // Upper bells: the potentiometer adds to the second resistor of each gyrator.
    const double highPot = static_cast<double> (static_cast<float> (static_cast<double> (pHigh) * c.rHighPot));

    if (rules.fixedUpperBells)
    {
        d.highAFrequency = c.fixedHighAFrequency;
        d.highAQ = c.fixedHighAQ;
        d.highBFrequency = c.fixedHighBFrequency;
        d.highBQ = c.fixedHighBQ;
    }
    else
    {
        d.highAFrequency = 1.0 / (2.0 * pi * std::sqrt (c.rHighA1 * (c.rHighA2 + highPot) * c.cHighA1 * c.cHighA2));
        d.highAQ = 0.5 * std::sqrt ((c.rHighA2 + highPot) * c.cHighA2 / (c.rHighA1 * c.cHighA1));
        d.highBFrequency = 1.0 / (2.0 * pi * std::sqrt (c.rHighB1 * (highPot + c.rHighB2) * c.cHighB1 * c.cHighB2));
        d.highBQ = 0.5 * std::sqrt ((highPot + c.rHighB2) * c.cHighB2 / (c.rHighB1 * c.cHighB1));
    }

    if (rules.flat)
    {
        d.highGainDb = 0.0;
    }
    else
    {
        const float gain = (2.0f * pHigh - 1.0f) * 15.0f;
        d.highGainDb = gain < -15.0f ? minimumGainDb : std::min (c.highMaxGainDb, static_cast<double> (gain));
    }

    return d;
}

void ToneStack::prepare (double designRate) noexcept
{
    for (TrapezoidalSvf* filter : { &toneLow, &toneHighA, &toneHighB, &voicing })
        filter->prepare (designRate);

    toneLow.design (svfBell, 83.4405, 1.2079, 0.0);
    toneHighA.design (svfBell, 870.536, 1.59492, 0.0);
    toneHighB.design (svfBell, 1350.79, 1.33923, 0.0);
    voicing.design (svfBell, 290.0, 0.88, -8.0);
}

void ToneStack::setControls (const CircuitComponents& components, const ToneStackRules& rules,
                             float toneLowControl, float toneHighControl) noexcept
{
    const ToneStackDesign d = designToneStack (components, rules, toneLowControl, toneHighControl);

    toneLow.design (svfBell, d.lowFrequency, d.lowQ, d.lowGainDb);
    toneHighA.design (svfBell, d.highAFrequency, d.highAQ, d.highGainDb);
    toneHighB.design (svfBell, d.highBFrequency, d.highBQ, d.highGainDb);
}
