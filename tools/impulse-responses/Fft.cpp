/*
 * Implements the radix-2 transform declared in Fft.h. The constructor precomputes, for one fixed
 * size, half a period of twiddles and a bit-reversal permutation. Forward and inverse then share
 * one iterative butterfly pass that reads both tables. Inverse conjugates each twiddle and
 * afterwards divides every value by the size. Every buffer must have exactly the constructed size,
 * and since the transforms are const, one Fft can serve any number of calls.
 */
#include "Fft.h"

#include <cmath>
#include <stdexcept>

namespace ferrox::irtool
{
namespace
{
    constexpr double pi = 3.14159265358979323846;

    // n >= 2 rejects 0 and 1; n & (n - 1) clears the lowest set bit, so it is zero only when a
    // single bit is set, e.g. 8 & 7 = 0 but 12 & 11 = 8.
    bool isPowerOfTwo (size_t n) { return n >= 2 && (n & (n - 1)) == 0; }
}

Fft::Fft (size_t fftSize) : size (fftSize)
{
    if (! isPowerOfTwo (size))
        throw std::invalid_argument ("FFT size must be a power of two");

    // Each twiddle is computed directly rather than by repeated rotation, which would
    // accumulate rounding error over the 2^17-point transforms the designs use.
    twiddles.resize (size / 2);
    for (size_t k = 0; k < size / 2; ++k)
    {
        const double angle = -2.0 * pi * static_cast<double> (k) / static_cast<double> (size);
        twiddles[k] = { std::cos (angle), std::sin (angle) };
    }

    // bits ends as log2 of the size, e.g. 3 for a size of 8.
    size_t bits = 0;
    while ((size_t { 1 } << bits) < size)
        ++bits;

    bitReversed.resize (size);
    for (size_t i = 0; i < size; ++i)
    {
        size_t reversed = 0;
        // Mirrors the low bits of i, e.g. for size 8, i = 1 (001) maps to 4 (100) and i = 6 (110)
        // maps to 3 (011).
        for (size_t b = 0; b < bits; ++b)
            if (i & (size_t { 1 } << b))
                reversed |= size_t { 1 } << (bits - 1 - b);
        bitReversed[i] = reversed;
    }
}

void Fft::forward (std::vector<std::complex<double>>& data) const
{
    transform (data, false);
}

void Fft::inverse (std::vector<std::complex<double>>& data) const
{
    transform (data, true);
    const double scale = 1.0 / static_cast<double> (size);
    for (auto& value : data)
        value *= scale;
}

void Fft::transform (std::vector<std::complex<double>>& data, bool isInverse) const
{
    if (data.size() != size)
        throw std::invalid_argument ("FFT buffer has the wrong size");

    // Swapping only when i is below its partner exchanges each pair once; swapping at both indices
    // would undo the permutation.
    for (size_t i = 0; i < size; ++i)
        if (i < bitReversed[i])
            std::swap (data[i], data[bitReversed[i]]);

    for (size_t span = 1; span < size; span *= 2)
    {
        // Picks every stride-th twiddle so span k uses e^(-j pi k / span); for size 8 and span 2
        // the stride is 2, reading twiddles[0] and twiddles[2]. Since k < span, k * twiddleStride
        // stays below size / 2.
        const size_t twiddleStride = size / (2 * span);

        for (size_t start = 0; start < size; start += 2 * span)
        {
            for (size_t k = 0; k < span; ++k)
            {
                auto twiddle = twiddles[k * twiddleStride];
                if (isInverse)
                    twiddle = std::conj (twiddle);

                const auto even = data[start + k];
                const auto odd = data[start + k + span] * twiddle;
                data[start + k] = even + odd;
                data[start + k + span] = even - odd;
            }
        }
    }
}
} // namespace ferrox::irtool
