#pragma once

#include <cstddef>
#include <vector>

namespace ferrox::irtool
{
/** Frame of the largest absolute sample (the first one if several tie). */
std::size_t findPeakFrame (const std::vector<double>& response);

/** First frame by which the running sum of squares reaches the given fraction of the total. */
std::size_t findEnergyFrame (const std::vector<double>& response, double fraction);

/** Where the running energy crosses the fraction, interpolated between frames: a frame number
    with a fractional part, used to steer a design to the middle of the wanted frame. The result
    lies in (n - 1, n] when findEnergyFrame returns n. */
double findEnergyCrossing (const std::vector<double>& response, double fraction);

/** Magnitude of the response's transform at one frequency, over the whole response. */
double magnitudeAt (const std::vector<double>& response, double frequencyHz, double sampleRate);

/** Level at a frequency relative to the level at 1 kHz, in dB. */
double levelRelativeTo1kHzDb (const std::vector<double>& response, double frequencyHz, double sampleRate);
} // namespace ferrox::irtool
