#include "ResponseMeasurements.h"

#include <cmath>
#include <complex>

namespace ferrox::irtool
{
namespace
{
    constexpr double pi = 3.14159265358979323846;

    double totalEnergy (const std::vector<double>& response)
    {
        double sum = 0.0;
        for (double sample : response)
            sum += sample * sample;
        return sum;
    }
}

size_t findPeakFrame (const std::vector<double>& response)
{
    size_t peak = 0;
    for (size_t n = 1; n < response.size(); ++n)
        if (std::abs (response[n]) > std::abs (response[peak]))
            peak = n;
    return peak;
}

size_t findEnergyFrame (const std::vector<double>& response, double fraction)
{
    const double target = fraction * totalEnergy (response);
    double running = 0.0;
    for (size_t n = 0; n < response.size(); ++n)
    {
        running += response[n] * response[n];
        if (running >= target)
            return n;
    }
    return response.size() - 1;
}

double findEnergyCrossing (const std::vector<double>& response, double fraction)
{
    const double target = fraction * totalEnergy (response);
    double running = 0.0;
    for (size_t n = 0; n < response.size(); ++n)
    {
        const double step = response[n] * response[n];
        if (running + step >= target)
            return static_cast<double> (n) - 1.0 + (target - running) / step;
        running += step;
    }
    return static_cast<double> (response.size() - 1);
}

double magnitudeAt (const std::vector<double>& response, double frequencyHz, double sampleRate)
{
    // A direct sum with each phase computed afresh (not by a running rotation, whose error would
    // grow over tens of thousands of frames) and reduced to one cycle before the sine and cosine.
    const double cyclesPerSample = frequencyHz / sampleRate;
    std::complex<double> sum;
    for (size_t n = 0; n < response.size(); ++n)
    {
        if (response[n] == 0.0)
            continue;
        const double cycles = std::fmod (cyclesPerSample * static_cast<double> (n), 1.0);
        sum += response[n] * std::polar (1.0, -2.0 * pi * cycles);
    }
    return std::abs (sum);
}

double levelRelativeTo1kHzDb (const std::vector<double>& response, double frequencyHz, double sampleRate)
{
    return 20.0 * std::log10 (magnitudeAt (response, frequencyHz, sampleRate)
                              / magnitudeAt (response, 1000.0, sampleRate));
}
} // namespace ferrox::irtool
