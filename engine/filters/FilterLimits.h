#pragma once

/** The highest cut-off any filter of the engine may use at a given sample rate.

    Below 44.1 kHz the limit follows the rate (0.43 of it, in single precision) so that the
    trapezoidal designs stay clear of Nyquist; from 44.1 kHz up it is a fixed 19 kHz, which keeps
    the sound identical at every common rate and at twice the host rate.
*/
inline float maxFilterFrequency (double rate) noexcept
{
    if (rate < 44100.0)
        return static_cast<float> (rate) * 0.43f;

    return 19000.0f;
}
