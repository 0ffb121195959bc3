#pragma once

// What the circuit tests feed the pedal circuit: diode tables per design rate, built once per test program, and a
// guitar-like test signal.

#include "engine/DiodeTableBank.h"

#include <cmath>
#include <map>
#include <random>
#include <vector>

namespace CircuitTestSignals
{
    inline const DiodeTableBank& tablesFor (double designRate)
    {
        static std::map<double, DiodeTableBank> banks;
        auto& bank = banks[designRate];

        if (! bank.isBuiltFor (designRate))
            bank.build (designRate);

        return bank;
    }

    /** Plucked notes: a few decaying harmonics with random pitches and onsets, a little pick noise, loud
        and soft phrases and a stretch of silence (so the chain decays towards the flush thresholds).
    */
    inline std::vector<float> guitarLike (double rate, double seconds, unsigned seed)
    {
        std::mt19937 generator (seed);
        std::uniform_real_distribution<double> unit (0.0, 1.0);
        std::vector<float> samples (static_cast<std::size_t> (rate * seconds));

        double frequency = 110.0, phase = 0.0, amplitude = 0.0, decay = 0.9999;
        std::size_t nextNote = 0;
        const std::size_t silenceStart = samples.size() * 3 / 5, silenceEnd = silenceStart + samples.size() / 10;

        for (std::size_t n = 0; n < samples.size(); ++n)
        {
            if (n == nextNote)
            {
                frequency = 82.4 * std::pow (2.0, std::floor (unit (generator) * 24.0) / 12.0);
                amplitude = unit (generator) < 0.3 ? 1.5 : 0.05 + 0.6 * unit (generator);
                decay = std::exp (-1.0 / (rate * (0.1 + unit (generator))));
                nextNote = n + static_cast<std::size_t> (rate * (0.05 + 0.3 * unit (generator)));
            }

            phase += 2.0 * 3.14159265358979323846 * frequency / rate;
            const double tone = std::sin (phase) + 0.5 * std::sin (2.0 * phase) + 0.25 * std::sin (3.0 * phase + 0.3);
            amplitude *= decay;

            const bool silent = n >= silenceStart && n < silenceEnd;
            samples[n] = silent ? 0.0f : static_cast<float> (amplitude * tone + 0.002 * (unit (generator) - 0.5));
        }

        return samples;
    }

}
