#include "ResponsePlacement.h"

#include "Fft.h"
#include "ResponseMeasurements.h"

#include <cmath>
#include <complex>
#include <stdexcept>

namespace ferrox::irtool
{
namespace
{
    constexpr double pi = 3.14159265358979323846;
}

std::vector<double> shiftByFraction (const std::vector<double>& response, double samplesEarlier)
{
    const size_t size = response.size();
    const Fft fft (size);
    std::vector<std::complex<double>> spectrum (response.begin(), response.end());
    fft.forward (spectrum);

    // A linear phase term e^(+j w d) on the positive frequencies and its conjugate on the
    // negative ones keeps the result real; at Nyquist only the real part of the term survives.
    const size_t half = size / 2;
    for (size_t k = 1; k < half; ++k)
    {
        const double angle = 2.0 * pi * static_cast<double> (k) * samplesEarlier / static_cast<double> (size);
        spectrum[k] *= std::polar (1.0, angle);
        spectrum[size - k] = std::conj (spectrum[k]);
    }
    spectrum[half] *= std::cos (pi * samplesEarlier);

    fft.inverse (spectrum);
    std::vector<double> shifted (size);
    for (size_t n = 0; n < size; ++n)
        shifted[n] = spectrum[n].real();
    return shifted;
}

double findSubSamplePeak (const std::vector<double>& response)
{
    const size_t size = response.size();
    const size_t peak = findPeakFrame (response);
    const double before = std::abs (response[(peak + size - 1) % size]);
    const double centre = std::abs (response[peak]);
    const double after = std::abs (response[(peak + 1) % size]);

    const double curvature = before - 2.0 * centre + after;
    const double offset = curvature < 0.0 ? 0.5 * (before - after) / curvature : 0.0;
    return static_cast<double> (peak) + offset;
}

std::vector<double> placeResponse (const std::vector<double>& circularResponse, std::size_t onsetFrame,
                                   std::size_t lengthInFrames)
{
    const size_t size = circularResponse.size();
    if (lengthInFrames > size || onsetFrame >= lengthInFrames)
        throw std::invalid_argument ("the design is too short for the file");

    std::vector<double> placed (lengthInFrames);
    for (size_t frame = 0; frame < lengthInFrames; ++frame)
        placed[frame] = circularResponse[(frame + size - onsetFrame) % size];
    return placed;
}
} // namespace ferrox::irtool
