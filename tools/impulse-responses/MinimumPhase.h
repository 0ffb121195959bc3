#pragma once

#include "MagnitudeCurve.h"

#include <cstddef>
#include <vector>

namespace ferrox::irtool
{
/** Designs the minimum-phase impulse response whose magnitude follows a curve.

    Uses the folded real cepstrum on an FFT of the given size (a power of two). Of all causal
    responses with this magnitude the minimum-phase one gathers its energy soonest, which is why
    the designs start from it and add time spread only where they want it.

    @param curve        the magnitude in dB; it is sampled at each FFT bin
    @param sampleRate   in Hz
    @param fftSize      design size, a power of two; it bounds the response length
    @returns            fftSize samples of the response, starting at its onset
*/
std::vector<double> designMinimumPhase (const MagnitudeCurve& curve, double sampleRate, std::size_t fftSize);
} // namespace ferrox::irtool
