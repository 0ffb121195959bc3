#pragma once

#include "MagnitudeCurve.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ferrox::irtool
{
/** A level the finished response must show at a frequency, relative to its level at 1 kHz. */
struct MagnitudeCheck
{
    double frequencyHz;
    double expectedDb;
};

/** Everything that makes one of our impulse responses what it is.

    The magnitude comes from `curve`. How long the response keeps ringing after its main peak is
    steered by one point of the curve, `tunedPoint`, a low-frequency resonance below the band the
    checks cover: a stronger resonance puts more energy late. Its level is searched within
    [tunedLevelLowDb, tunedLevelHighDb] until the running energy reaches `energyFraction` at
    `energyFrame`.
*/
struct ResponseDesign
{
    std::string name;
    std::string summary;
    std::vector<CurvePoint> curve;
    std::size_t tunedPoint = 0;
    double tunedLevelLowDb = 0.0;
    double tunedLevelHighDb = 0.0;
    std::size_t peakFrame = 0;
    std::size_t energyFrame = 0;
    double energyFraction = 0.99;
    double peakLevelDb = -1.0;
    double toleranceDb = 1.0;
    std::vector<MagnitudeCheck> checks;
};

/** A finished response: the 24-bit samples that go into the file and how the design was tuned. */
struct DesignedResponse
{
    std::vector<std::int32_t> samples;
    double tunedLevelDb = 0.0;

    /** The samples as the file's reader sees them, full scale = 1. */
    std::vector<double> toUnitScale() const;
};

/** Designs a response: minimum-phase from the curve, its main lobe centred on a frame, placed so
    the peak sits on peakFrame, scaled to peakLevelDb and rounded to 24 bits.
    Throws std::runtime_error when the tuning range cannot reach the energy frame. */
DesignedResponse designResponse (const ResponseDesign& design);

/** Sample rate the responses are designed for and written at. */
constexpr double designSampleRate = 44100.0;
} // namespace ferrox::irtool
