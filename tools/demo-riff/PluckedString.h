#pragma once

#include <cstdint>
#include <vector>

namespace ferrox::demoriff
{
/** How one string is plucked. */
struct PluckSettings
{
    double frequencyHz = 82.41;
    double amplitude = 0.3;
    double sustainSeconds = 3.0;   // time to fall 60 dB while the string rings freely
    double brightness = 0.7;       // 0 = a dull thumb, 1 = a hard pick close to the bridge
    double pickPosition = 0.18;    // distance from the bridge as a fraction of the string
    double damping = 0.0;          // 0 = a free string; towards 1 a palm that dulls it on every pass
    double vibratoCents = 0.0;     // depth of a slow finger vibrato
    double vibratoRateHz = 5.0;
    double vibratoOnsetSeconds = 0.3;
    std::uint32_t seed = 1;
};

/** One guitar string as a Karplus-Strong loop.

    A noise burst, shaped by the pick, circulates in a delay line one period long. Each pass goes
    through a two-point average (the string loses its top first), an optional one-pole low-pass
    (a palm resting on the strings), and a loss factor set from the sustain time. The delay is read between samples with cubic interpolation, so every pitch is
    in tune and a vibrato can bend it smoothly. Muting the string shortens its sustain.
*/
class PluckedString
{
public:
    PluckedString (const PluckSettings& settings, double sampleRate);

    /** Damps the string (a fretting hand lifting, or the palm coming down): from now on it
        falls 60 dB in the given time. */
    void mute (double decaySeconds);

    double nextSample();

private:
    double loopGainFor (double decaySeconds) const;
    double readDelayed (double delayInSamples) const;

    PluckSettings settings;
    double sampleRate;
    std::vector<double> excitation;
    std::vector<double> line;
    std::size_t writeIndex = 0;
    std::size_t sampleIndex = 0;
    double loopGain;
    double previousLoopSample = 0.0;
    double dampedLoopSample = 0.0;
};
} // namespace ferrox::demoriff
