#include "MinimumPhase.h"

#include "Fft.h"

#include <cmath>
#include <complex>

namespace ferrox::irtool
{
std::vector<double> designMinimumPhase (const MagnitudeCurve& curve, double sampleRate, size_t fftSize)
{
    const Fft fft (fftSize);
    const size_t half = fftSize / 2;

    // Natural log of the wanted magnitude at every bin, mirrored so the spectrum is real and even.
    std::vector<std::complex<double>> spectrum (fftSize);
    for (size_t k = 0; k <= half; ++k)
    {
        const double frequency = sampleRate * static_cast<double> (k) / static_cast<double> (fftSize);
        const double logMagnitude = curve.levelDbAt (frequency) * std::log (10.0) / 20.0;
        spectrum[k] = logMagnitude;
        if (k > 0 && k < half)
            spectrum[fftSize - k] = logMagnitude;
    }

    // Real cepstrum, folded onto positive quefrencies: this keeps the log magnitude and turns the
    // phase into its minimum-phase (Hilbert transform) partner.
    fft.inverse (spectrum);
    for (size_t n = 1; n < half; ++n)
        spectrum[n] *= 2.0;
    for (size_t n = half + 1; n < fftSize; ++n)
        spectrum[n] = 0.0;

    fft.forward (spectrum);
    for (auto& bin : spectrum)
        bin = std::exp (bin);
    fft.inverse (spectrum);

    std::vector<double> response (fftSize);
    for (size_t n = 0; n < fftSize; ++n)
        response[n] = spectrum[n].real();
    return response;
}
} // namespace ferrox::irtool
