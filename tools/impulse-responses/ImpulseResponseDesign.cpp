#include "ImpulseResponseDesign.h"

#include "MinimumPhase.h"
#include "ResponseMeasurements.h"
#include "ResponsePlacement.h"
#include "WavLayout.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace ferrox::irtool
{
namespace
{
    // 2^17 bins: longer than the file, so the cepstrum barely aliases and nothing of the
    // response wraps into the frames the file keeps.
    constexpr std::size_t designFftSize = std::size_t { 1 } << 17;
    constexpr double fullScale = 8388608.0; // 2^23
    constexpr int tuningSteps = 40; // the level range shrinks to about 1e-11 dB

    std::vector<double> buildUnscaled (const ResponseDesign& design, double tunedLevelDb)
    {
        auto points = design.curve;
        points.at (design.tunedPoint).levelDb = tunedLevelDb;

        const auto minimumPhase = designMinimumPhase (MagnitudeCurve (points), designSampleRate, designFftSize);

        // A minimum-phase response often peaks between two frames, leaving two near-equal samples.
        // Moving it by that fraction of a sample gives the response one clear main peak.
        const double subSamplePeak = findSubSamplePeak (minimumPhase);
        const double fraction = subSamplePeak - std::round (subSamplePeak);
        const auto centred = shiftByFraction (minimumPhase, fraction);

        const std::size_t peakIndex = findPeakFrame (centred);
        const std::size_t onset = (design.peakFrame + designFftSize - peakIndex) % designFftSize;
        return placeResponse (centred, onset, wavLayout::frames);
    }

    // Where the running energy crosses the wanted fraction, relative to where it should: the
    // middle of the frame before energyFrame and energyFrame itself, the spot furthest from
    // either neighbouring frame.
    double energyCrossingError (const std::vector<double>& response, const ResponseDesign& design)
    {
        const double wanted = static_cast<double> (design.energyFrame) - 0.5;
        return findEnergyCrossing (response, design.energyFraction) - wanted;
    }
}

std::vector<double> DesignedResponse::toUnitScale() const
{
    std::vector<double> unit (samples.size());
    std::transform (samples.begin(), samples.end(), unit.begin(),
                    [] (std::int32_t sample) { return static_cast<double> (sample) / fullScale; });
    return unit;
}

DesignedResponse designResponse (const ResponseDesign& design)
{
    // The late energy grows with the resonance's level, so a bisection on the level finds the
    // one whose energy crossing sits mid-frame.
    double low = design.tunedLevelLowDb;
    double high = design.tunedLevelHighDb;
    if (energyCrossingError (buildUnscaled (design, low), design) > 0.0
        || energyCrossingError (buildUnscaled (design, high), design) < 0.0)
        throw std::runtime_error (design.name + ": the tuning range cannot place the energy frame");

    for (int step = 0; step < tuningSteps; ++step)
    {
        const double middle = 0.5 * (low + high);
        if (energyCrossingError (buildUnscaled (design, middle), design) < 0.0)
            low = middle;
        else
            high = middle;
    }

    DesignedResponse result;
    result.tunedLevelDb = 0.5 * (low + high);

    const auto response = buildUnscaled (design, result.tunedLevelDb);
    const double peak = std::abs (response[findPeakFrame (response)]);
    const double gain = std::pow (10.0, design.peakLevelDb / 20.0) / peak;

    result.samples.resize (response.size());
    for (std::size_t frame = 0; frame < response.size(); ++frame)
    {
        const double scaled = std::round (response[frame] * gain * fullScale);
        result.samples[frame] = static_cast<std::int32_t> (std::clamp (scaled, -fullScale, fullScale - 1.0));
    }
    return result;
}
} // namespace ferrox::irtool
