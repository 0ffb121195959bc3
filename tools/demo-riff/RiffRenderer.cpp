/*
 * Turns a score into one mono take: each note of each event becomes its own plucked-string voice,
 * set from the articulation, started a few milliseconds after the string below it, muted when the
 * event ends and summed into the buffer to the end of the file. The sum then gets a resonant
 * low-pass, a DC blocker, a fade and normalisation to the requested peak. One seeded noise source
 * supplies all timing and level variation in event order, so a score always renders the same.
 */
#include "RiffRenderer.h"

#include "NoiseSource.h"
#include "PluckedString.h"

#include <algorithm>
#include <cmath>

namespace ferrox::demoriff
{
namespace
{
    constexpr double pi = 3.14159265358979323846;
    constexpr double strumSpreadSeconds = 0.007; // between neighbouring strings of a down-stroke
    constexpr double tailSeconds = 0.45;         // room after the last note for it to die away
    constexpr double stoppedDecaySeconds = 0.06; // how quickly a chord dies when the hand lets go

    // MIDI 69 is 440 Hz; note 40 gives 440 * 2^(-29/12), about 82.41 Hz.
    double midiToHz (int note) { return 440.0 * std::pow (2.0, (note - 69) / 12.0); }

    PluckSettings pluckFor (const RiffEvent& event, int note, NoiseSource& humanise, std::uint32_t seed)
    {
        PluckSettings pluck;
        pluck.frequencyHz = midiToHz (note);
        pluck.seed = seed;
        // One draw per string, in [0.92, 1.08); it interleaves with the per-event timing draws, so
        // an extra draw shifts every later value.
        const double variation = 1.0 + 0.08 * humanise.nextBipolar();

        // Fields an articulation leaves unset keep the PluckSettings defaults, so only palm-muted
        // notes get damping.
        switch (event.articulation)
        {
            case Articulation::palmMuted:
                pluck.amplitude = 0.22 * variation;
                pluck.sustainSeconds = 0.16;
                pluck.brightness = 0.3;
                pluck.pickPosition = 0.12;
                pluck.damping = 0.55;
                break;
            case Articulation::open:
                pluck.amplitude = 0.3 * variation;
                pluck.sustainSeconds = 4.0;
                pluck.brightness = 0.75;
                pluck.pickPosition = 0.2;
                break;
            case Articulation::sustained:
                pluck.amplitude = 0.45 * variation;
                pluck.sustainSeconds = 6.0;
                pluck.brightness = 0.8;
                pluck.pickPosition = 0.22;
                pluck.vibratoCents = 18.0;
                pluck.vibratoRateHz = 5.2;
                pluck.vibratoOnsetSeconds = 0.35;
                break;
        }
        return pluck;
    }

    /** A magnetic pickup into a cable: a gentle resonant peak around 4.5 kHz, then roll-off. */
    void applyPickupTone (std::vector<double>& samples, double sampleRate)
    {
        const double frequency = 4500.0;
        const double q = 1.4;
        // A second-order low-pass with Q 1.4: a small lift near 4.5 kHz, then a 12 dB per octave
        // fall; every coefficient is divided by a0 so the recursion needs no division.
        const double w = 2.0 * pi * frequency / sampleRate;
        const double alpha = std::sin (w) / (2.0 * q);
        const double a0 = 1.0 + alpha;
        const double b0 = (1.0 - std::cos (w)) / 2.0 / a0;
        const double b1 = (1.0 - std::cos (w)) / a0;
        const double b2 = b0;
        const double a1 = -2.0 * std::cos (w) / a0;
        const double a2 = (1.0 - alpha) / a0;

        double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
        for (auto& sample : samples)
        {
            const double y = b0 * sample + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
            x2 = x1;
            x1 = sample;
            y2 = y1;
            y1 = y;
            sample = y;
        }
    }

    /** Removes the slow offset a noise burst can leave, as the recorder's input coupling would. */
    void removeDc (std::vector<double>& samples, double sampleRate)
    {
        // Pole of a 20 Hz one-pole high-pass, about 0.99715 at 44100 Hz.
        const double pole = std::exp (-2.0 * pi * 20.0 / sampleRate);
        double previousInput = 0.0;
        double previousOutput = 0.0;
        for (auto& sample : samples)
        {
            // The difference term zeroes a constant input; the pole leaves content well above 20
            // Hz nearly untouched.
            const double output = sample - previousInput + pole * previousOutput;
            previousInput = sample;
            previousOutput = output;
            sample = output;
        }
    }
}

std::vector<double> renderRiff (const RiffScore& score, double sampleRate, double peakDbfs)
{
    const double stepSeconds = score.secondsPerStep();
    int lastStep = 0;
    for (const auto& event : score.events)
        lastStep = std::max (lastStep, event.startStep + event.lengthSteps);

    // In the demo riff the last event ends at step 56; at 0.125 s a step that is 7 s, plus the
    // 0.45 s tail, 328545 samples at 44100 Hz.
    const auto totalSamples = static_cast<std::size_t> ((lastStep * stepSeconds + tailSeconds) * sampleRate);
    std::vector<double> mix (totalSamples, 0.0);

    NoiseSource humanise (20240611u);
    // Increments per voice, so every string gets its own noise burst.
    std::uint32_t seed = 1;

    for (const auto& event : score.events)
    {
        // A player is never exactly on the grid: a few milliseconds either way.
        const double start = event.startStep * stepSeconds + 0.004 * humanise.nextBipolar() + 0.004;
        const double stop = (event.startStep + event.lengthSteps) * stepSeconds;

        for (std::size_t string = 0; string < event.midiNotes.size(); ++string)
        {
            PluckedString voice (pluckFor (event, event.midiNotes[string], humanise, seed++), sampleRate);

            // String k starts 7 ms * k after the first, so a three-note chord spreads over 14 ms.
            const auto first = static_cast<std::size_t> ((start + strumSpreadSeconds * static_cast<double> (string)) * sampleRate);
            const auto muteAt = static_cast<std::size_t> (stop * sampleRate);
            for (std::size_t n = first; n < totalSamples; ++n)
            {
                // Every voice runs to the end of the mix and the mute only shortens its decay; a
                // string starting after the stop is muted on its first sample.
                if (n == std::max (first, muteAt))
                    voice.mute (stoppedDecaySeconds);
                mix[n] += voice.nextSample();
            }
        }
    }

    applyPickupTone (mix, sampleRate);
    removeDc (mix, sampleRate);

    // The last 50 ms fade out so the file never ends on a step.
    const auto fadeLength = static_cast<std::size_t> (0.05 * sampleRate);
    // i counts back from the end, so the last sample is scaled by 0, rising linearly over 2205
    // samples at 44100 Hz.
    for (std::size_t i = 0; i < fadeLength; ++i)
        mix[totalSamples - 1 - i] *= static_cast<double> (i) / static_cast<double> (fadeLength);

    double peak = 0.0;
    for (double sample : mix)
        peak = std::max (peak, std::abs (sample));
    // -6 dBFS is 10^(-0.3), about 0.501, so a raw peak of 2.0 gives a gain near 0.25.
    const double gain = std::pow (10.0, peakDbfs / 20.0) / peak;
    for (auto& sample : mix)
        sample *= gain;
    return mix;
}
} // namespace ferrox::demoriff
