#include "PluckedString.h"

#include "NoiseSource.h"

#include <algorithm>
#include <cmath>

namespace ferrox::demoriff
{
namespace
{
    constexpr double pi = 3.14159265358979323846;

    // The two-point average in the loop delays the signal by half a sample.
    constexpr double averagingDelay = 0.5;
}

PluckedString::PluckedString (const PluckSettings& pluck, double rate)
    : settings (pluck), sampleRate (rate), loopGain (loopGainFor (pluck.sustainSeconds))
{
    const double period = sampleRate / settings.frequencyHz;
    const auto periodLength = static_cast<std::size_t> (std::lround (period));

    // The pick: noise through two one-pole low-passes (a softer attack is darker), then a comb
    // that removes the harmonics with a node at the picking point.
    NoiseSource noise (settings.seed);
    const double cutoffHz = 600.0 * std::pow (2.0, 4.5 * settings.brightness);
    const double smoothing = std::exp (-2.0 * pi * cutoffHz / sampleRate);
    std::vector<double> burst (periodLength);
    double firstPole = 0.0;
    double secondPole = 0.0;
    for (auto& sample : burst)
    {
        firstPole = (1.0 - smoothing) * noise.nextBipolar() + smoothing * firstPole;
        secondPole = (1.0 - smoothing) * firstPole + smoothing * secondPole;
        sample = secondPole;
    }

    const auto combDelay = std::max<std::size_t> (1, static_cast<std::size_t> (std::lround (settings.pickPosition * period)));
    excitation.resize (periodLength);
    for (std::size_t n = 0; n < periodLength; ++n)
        excitation[n] = burst[n] - (n >= combDelay ? burst[n - combDelay] : 0.0);

    double mean = 0.0;
    double peak = 0.0;
    for (double sample : excitation)
        mean += sample / static_cast<double> (periodLength);
    for (auto& sample : excitation)
    {
        sample -= mean;
        peak = std::max (peak, std::abs (sample));
    }
    for (auto& sample : excitation)
        sample *= settings.amplitude / peak;

    // Room for the longest delay a vibrato asks for plus the interpolator's four taps.
    line.assign (static_cast<std::size_t> (period * 1.1) + 8, 0.0);
}

double PluckedString::loopGainFor (double decaySeconds) const
{
    // One pass of the loop takes one period; -60 dB over decaySeconds spread over the passes.
    return std::pow (10.0, -3.0 / (decaySeconds * settings.frequencyHz));
}

void PluckedString::mute (double decaySeconds)
{
    loopGain = std::min (loopGain, loopGainFor (decaySeconds));
}

double PluckedString::readDelayed (double delayInSamples) const
{
    // Cubic Lagrange interpolation through the four samples around the wanted position.
    const auto size = line.size();
    const double whole = std::floor (delayInSamples);
    const double t = delayInSamples - whole;
    const auto base = static_cast<std::size_t> (whole);

    auto at = [&] (std::size_t delay) { return line[(writeIndex + size - delay) % size]; };
    const double ym1 = at (base - 1);
    const double y0 = at (base);
    const double y1 = at (base + 1);
    const double y2 = at (base + 2);

    return ym1 * (-t * (t - 1.0) * (t - 2.0) / 6.0) + y0 * ((t + 1.0) * (t - 1.0) * (t - 2.0) / 2.0)
           + y1 * (-(t + 1.0) * t * (t - 2.0) / 2.0) + y2 * ((t + 1.0) * t * (t - 1.0) / 6.0);
}

double PluckedString::nextSample()
{
    const double time = static_cast<double> (sampleIndex) / sampleRate;

    double frequency = settings.frequencyHz;
    if (settings.vibratoCents > 0.0 && time > settings.vibratoOnsetSeconds)
    {
        // The vibrato eases in over half a second, as a player's does.
        const double depth = std::min (1.0, (time - settings.vibratoOnsetSeconds) / 0.5) * settings.vibratoCents;
        frequency *= std::pow (2.0, depth * std::sin (2.0 * pi * settings.vibratoRateHz * time) / 1200.0);
    }

    // The loop's total delay is one period: the read delay plus the average's half sample and
    // the damping pole's low-frequency delay, d / (1 - d). The read delay counts from the sample
    // written last, hence the extra one.
    const double dampingDelay = settings.damping / (1.0 - settings.damping);
    const double readDelay = sampleRate / frequency - averagingDelay - dampingDelay;
    const double delayed = readDelayed (readDelay - 1.0);

    const double averaged = 0.5 * (delayed + previousLoopSample);
    previousLoopSample = delayed;
    dampedLoopSample = (1.0 - settings.damping) * averaged + settings.damping * dampedLoopSample;

    const double input = sampleIndex < excitation.size() ? excitation[sampleIndex] : 0.0;
    const double output = input + loopGain * dampedLoopSample;

    writeIndex = (writeIndex + 1) % line.size();
    line[writeIndex] = output;
    ++sampleIndex;
    return output;
}
} // namespace ferrox::demoriff
