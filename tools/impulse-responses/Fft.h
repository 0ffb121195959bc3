#pragma once

#include <complex>
#include <cstddef>
#include <vector>

namespace ferrox::irtool
{
/** An in-place radix-2 complex FFT in double precision.

    Small and plain on purpose: the generator runs it a handful of times on one size, so clarity
    matters more than speed. The size must be a power of two.
*/
class Fft
{
public:
    explicit Fft (size_t size);

    size_t getSize() const noexcept { return size; }

    /** Forward transform: X[k] = sum x[n] e^(-j 2 pi k n / N). */
    void forward (std::vector<std::complex<double>>& data) const;

    /** Inverse transform including the 1 / N scaling, so inverse (forward (x)) == x. */
    void inverse (std::vector<std::complex<double>>& data) const;

private:
    void transform (std::vector<std::complex<double>>& data, bool isInverse) const;

    size_t size;
    std::vector<std::complex<double>> twiddles; // e^(-j 2 pi k / N) for k < N / 2
    std::vector<size_t> bitReversed;
};
} // namespace ferrox::irtool
