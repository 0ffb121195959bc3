#include "TptOnePole.h"

#include "FilterLimits.h"

#include <algorithm>
#include <cmath>

namespace
{
    constexpr double pi = 3.14159265358979323846;
}

void TptOnePole::setSampleRate (double newSampleRate) noexcept
{
    sampleRate = newSampleRate;
}

void TptOnePole::setCutoff (double frequency) noexcept
{
    // Cut-offs arrive as doubles (often 1 / (2 pi R C)); the filter works with their float value.
    float fc = static_cast<float> (frequency);

    if (fc < 1.0f)
        fc = 1.0f;
    else
        fc = std::min (fc, maxFilterFrequency (sampleRate));

    cutoff = fc;
    exactG = std::tan (static_cast<double> (fc) * pi / sampleRate);
    exactH = 1.0 / (exactG + 1.0);
    g = static_cast<float> (exactG);
    h = 1.0f / (g + 1.0f);
}
