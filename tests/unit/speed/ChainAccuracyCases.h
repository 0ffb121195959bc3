#pragma once

// The cases the circuit's arithmetic is judged on (ChainAccuracyTests.cpp): every circuit type four times, so that
// every host rate, HQ off and on, Dist 0/50/100 %, Tone Low and Tone Hi 0/50/100 %, both gains at 0 and at both
// extremes, Bypass Distortion, peak levels from silence to +6 dBFS and both signals (plucked notes and a sine sweep)
// appear, each type with a different mix of them.

#include "support/CircuitTestSignals.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace ChainAccuracy
{
    enum class Signal { pluck, sweep };

    constexpr float silence = -1000.0f;   // a peak level in dBFS that stands for digital silence

    struct Case
    {
        int type;
        double hostRate;
        bool hq;
        float dist, toneLow, toneHigh;
        float inputGainDb, outputGainDb;
        bool bypassDistortion;
        float peakDb;
        Signal signal;
        std::uint64_t exactChainHash;   // FNV-1a of the exact float chain's output bits, as the chain gave them before
                                        // its arithmetic was opened up: that chain must stay available unchanged

        double designRate() const noexcept { return hq ? hostRate * 2.0 : hostRate; }
    };

    constexpr bool off = false, on = true;
    constexpr Signal pluck = Signal::pluck, sweep = Signal::sweep;

    inline const std::vector<Case>& cases()
    {
        //                              type  host      HQ   Dist  Low   Hi    In    Out   Bypass peak     signal
        static const std::vector<Case> all {
            { 0, 44100.0,  off, 0.5f, 0.5f, 0.5f,   0.0f,   0.0f, off,   0.0f, pluck, 0xb7aec9caa40f73deull },
            { 0, 192000.0, on,  1.0f, 0.0f, 1.0f,  24.0f, -24.0f, off, -20.0f, sweep, 0xa57029a666117e75ull },
            { 0, 48000.0,  on,  0.0f, 1.0f, 0.0f, -24.0f,  24.0f, off,   6.0f, pluck, 0x2a401f1b8bb1e69full },
            { 0, 96000.0,  off, 0.5f, 0.0f, 0.0f,   0.0f,   0.0f, on,  -60.0f, sweep, 0xf7d7baeb5868c66bull },
            { 0, 48000.0,  off, 1.0f, 0.5f, 0.5f,  24.0f,  24.0f, off, silence, pluck, 0x1e97d9de97706f0bull },

            { 1, 48000.0,  off, 1.0f, 1.0f, 0.5f,  24.0f,   0.0f, off,   0.0f, sweep, 0x9c94f48a79a22576ull },
            { 1, 96000.0,  on,  0.0f, 0.5f, 1.0f,   0.0f,  24.0f, off, -60.0f, pluck, 0x16a46ebb8501d2daull },
            { 1, 192000.0, off, 0.5f, 0.0f, 0.0f, -24.0f, -24.0f, off,   6.0f, sweep, 0xa3c2c7bbc9e4f670ull },
            { 1, 44100.0,  on,  1.0f, 0.5f, 0.0f,   0.0f,   0.0f, on,  -20.0f, pluck, 0xa1a7b3a6a30f4e20ull },

            { 2, 96000.0,  off, 0.0f, 0.0f, 1.0f,   0.0f, -24.0f, off,   6.0f, pluck, 0x75f14873130676e5ull },
            { 2, 44100.0,  on,  0.5f, 1.0f, 0.0f,  24.0f,  24.0f, off,   0.0f, sweep, 0xc9bfb2c8c56fd919ull },
            { 2, 48000.0,  off, 1.0f, 0.5f, 0.5f, -24.0f,   0.0f, off, -20.0f, sweep, 0x60aefffc749fc710ull },
            { 2, 192000.0, on,  0.5f, 0.0f, 1.0f,  24.0f,  24.0f, on,    0.0f, pluck, 0xea88cddcaf7b74eaull },

            { 3, 192000.0, off, 1.0f, 0.5f, 0.0f,   0.0f,   0.0f, off, -20.0f, pluck, 0xf80c74b6e4f8a3d4ull },
            { 3, 48000.0,  on,  0.5f, 0.0f, 0.5f, -24.0f, -24.0f, off,   6.0f, sweep, 0x6da0fc819ab9307full },
            { 3, 44100.0,  off, 0.0f, 1.0f, 1.0f,  24.0f,   0.0f, off, -60.0f, pluck, 0xd0451a26c9a60cb5ull },
            { 3, 96000.0,  on,  1.0f, 1.0f, 1.0f,   0.0f,  24.0f, on,    0.0f, sweep, 0xa01ac28431a14f78ull },

            { 4, 44100.0,  off, 1.0f, 0.0f, 0.5f,   0.0f,  24.0f, off,   0.0f, sweep, 0xdf6e74a249b63cb5ull },
            { 4, 96000.0,  on,  0.0f, 0.5f, 0.0f,  24.0f,   0.0f, off, -20.0f, pluck, 0x462b482110a508fbull },
            { 4, 192000.0, off, 0.5f, 1.0f, 1.0f,   0.0f, -24.0f, off,   6.0f, pluck, 0x048574102b870e21ull },
            { 4, 48000.0,  on,  0.0f, 0.0f, 0.0f, -24.0f,   0.0f, on,  -60.0f, sweep, 0xf49ff462a2af6f06ull },

            { 5, 48000.0,  off, 0.5f, 1.0f, 0.0f,  24.0f, -24.0f, off, -60.0f, pluck, 0x7ec92f47cb931699ull },
            { 5, 192000.0, on,  1.0f, 0.0f, 0.5f,   0.0f,   0.0f, off,   0.0f, sweep, 0x5f750d09e7496fe9ull },
            { 5, 96000.0,  off, 0.0f, 0.5f, 1.0f,   0.0f,  24.0f, off, -20.0f, sweep, 0x46a5e9bc084e5355ull },
            { 5, 44100.0,  on,  0.5f, 0.5f, 0.5f,  24.0f,   0.0f, on,    6.0f, pluck, 0xf31277b2bfe396e4ull },

            { 6, 96000.0,  off, 0.0f, 0.0f, 0.0f, -24.0f,  24.0f, off,   0.0f, sweep, 0x8b75b32d0ce6c544ull },
            { 6, 44100.0,  on,  1.0f, 1.0f, 0.5f,   0.0f, -24.0f, off,   6.0f, pluck, 0x3b86f946e7e9836cull },
            { 6, 48000.0,  off, 0.5f, 0.5f, 1.0f,  24.0f,  24.0f, off, -20.0f, pluck, 0xa237367abc4256b8ull },
            { 6, 192000.0, on,  0.0f, 1.0f, 0.0f,   0.0f,   0.0f, on,  -60.0f, sweep, 0xafa667aac8687291ull },

            { 7, 192000.0, off, 0.5f, 0.0f, 1.0f,   0.0f,   0.0f, off,   6.0f, sweep, 0x1fb34bbf77478446ull },
            { 7, 48000.0,  on,  0.0f, 1.0f, 0.5f,  24.0f, -24.0f, off,   0.0f, pluck, 0x002895de08fdcf25ull },
            { 7, 96000.0,  off, 1.0f, 0.0f, 0.0f, -24.0f,   0.0f, off, -60.0f, pluck, 0xf2ef3dd5438cdb74ull },
            { 7, 44100.0,  on,  0.5f, 1.0f, 1.0f,   0.0f,  24.0f, on,  -20.0f, sweep, 0xc5e494bc692b78dfull },

            { 8, 192000.0, on,  1.0f, 0.5f, 0.5f,   0.0f,   0.0f, off,   0.0f, pluck, 0x187c4290a5efc7c0ull },
            { 8, 44100.0,  off, 0.5f, 0.0f, 1.0f,  24.0f,  24.0f, off, -20.0f, sweep, 0x1e886b8b59eb738dull },
            { 8, 48000.0,  off, 0.0f, 1.0f, 0.0f, -24.0f, -24.0f, off,   6.0f, pluck, 0xf91bfeb7b540374cull },
            { 8, 96000.0,  on,  1.0f, 0.0f, 1.0f,   0.0f,   0.0f, on,  -60.0f, sweep, 0x4cf5c3bb6eab3525ull },
            { 8, 192000.0, on,  0.5f, 0.5f, 0.5f,  24.0f,  24.0f, off, silence, sweep, 0x69c6dd10937f51dfull },
        };

        return all;
    }

    constexpr double signalSeconds = 0.3;

    /** The case's input at its design rate: plucked notes (with loud and soft phrases and a silent stretch) or an
        exponential sine sweep from 20 Hz to 20 kHz after 20 ms of silence, scaled to the case's peak level. */
    inline std::vector<float> inputFor (const Case& c)
    {
        const double rate = c.designRate();
        std::vector<float> samples;

        if (c.signal == Signal::pluck)
        {
            samples = CircuitTestSignals::guitarLike (rate, signalSeconds, static_cast<unsigned> (c.type + 1));
        }
        else
        {
            samples.assign (static_cast<std::size_t> (rate * signalSeconds), 0.0f);
            const auto start = static_cast<std::size_t> (rate * 0.02);
            const double length = rate * signalSeconds - static_cast<double> (start);
            const double octaves = std::log2 (20000.0 / 20.0);
            double phase = 0.0;

            for (std::size_t n = start; n < samples.size(); ++n)
            {
                const double t = static_cast<double> (n - start) / length;
                phase += 2.0 * 3.14159265358979323846 * 20.0 * std::exp2 (octaves * t) / rate;
                samples[n] = static_cast<float> (std::sin (phase));
            }
        }

        float peak = 0.0f;

        for (const float x : samples)
            peak = std::max (peak, std::abs (x));

        const float scale = c.peakDb <= silence ? 0.0f : std::pow (10.0f, c.peakDb / 20.0f) / peak;

        for (float& x : samples)
            x *= scale;

        return samples;
    }

    /** FNV-1a over the bits of the samples. */
    inline std::uint64_t hashOf (const std::vector<float>& samples)
    {
        std::uint64_t hash = 0xcbf29ce484222325ull;

        for (const float x : samples)
        {
            std::uint32_t bits;
            std::memcpy (&bits, &x, sizeof bits);

            for (int byte = 0; byte < 4; ++byte)
            {
                hash ^= (bits >> (8 * byte)) & 0xffu;
                hash *= 0x100000001b3ull;
            }
        }

        return hash;
    }
}
