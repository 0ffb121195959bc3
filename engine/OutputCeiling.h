#pragma once

#include <algorithm>
#include <cmath>

/** The soft ceiling of the Bypass Distortion path.

    Bypass Distortion takes out the two diode clippers, the only stages that bound the signal, while the input
    gain (up to +24 dB), the drive stage (up to x101 with the 808 Mod circuit), the tone stack (up to +12 dB), the
    make-up gain and the output gain (up to +24 dB) stay: at the loudest settings a full-scale input came out near
    +91 dBFS. Samples up to +24 dBFS pass bit for bit, so every setting that stays below that sounds exactly as
    before; above it the level bends smoothly (a tanh knee whose slope is 1 at +24 dBFS, so the curve has no corner)
    towards +30 dBFS, which no sample exceeds.
*/
struct OutputCeiling
{
    static constexpr float knee = 15.848932f;       // +24 dBFS
    static constexpr float ceiling = 31.622776f;    // +30 dBFS

    static float apply (float x) noexcept
    {
        const float magnitude = std::abs (x);

        // Written so that a NaN passes untouched, as every sample below the knee does.
        if (! (magnitude > knee))
            return x;

        const float range = ceiling - knee;
        const float bent = std::min (knee + range * std::tanh ((magnitude - knee) / range), ceiling);
        return std::copysign (bent, x);
    }
};
