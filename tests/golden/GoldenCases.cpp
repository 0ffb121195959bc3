#include "GoldenCases.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iomanip>
#include <iterator>
#include <sstream>

#ifndef FERROX_SOURCE_DIR
 #error "FERROX_SOURCE_DIR must name the source tree, where the stored outputs live"
#endif

namespace Golden
{
    namespace
    {
        Case makeCase (const std::string& name, const std::function<void (Case&)>& adjust)
        {
            Case c;
            c.name = name;
            adjust (c);
            return c;
        }

        std::vector<Case> makeCases()
        {
            std::vector<Case> list;

            // Every circuit at its defaults, with and without oversampling.
            for (int type = 0; type < 9; ++type)
                for (const bool hq : { false, true })
                    list.push_back (makeCase ("type" + std::to_string (type) + (hq ? "-hq-on" : "-hq-off"),
                                              [=] (Case& c) { c.controls.circuitType = type; c.controls.hq = hq; }));

            const std::vector<std::pair<std::string, std::function<void (Case&)>>> settings {
                { "dist-0",                     [] (Case& c) { c.controls.dist = 0.0f; } },
                { "dist-100-smm1",              [] (Case& c) { c.controls.circuitType = 6; c.controls.dist = 1.0f; } },
                { "input-gain-min-808",         [] (Case& c) { c.controls.circuitType = 2; c.controls.inputGainDb = -24.0f; } },
                { "input-gain-max-fx56",        [] (Case& c) { c.controls.circuitType = 7; c.controls.inputGainDb = 24.0f;
                                                               c.controls.outputGainDb = -24.0f; } },
                { "output-gain-max-zed",        [] (Case& c) { c.controls.circuitType = 5; c.controls.inputGainDb = -24.0f;
                                                               c.controls.outputGainDb = 24.0f; } },
                { "bypass-distortion-tarvy",    [] (Case& c) { c.controls.circuitType = 4; c.controls.bypassDistortion = true; } },
                { "bypass-distortion-hq",       [] (Case& c) { c.controls.bypassDistortion = true; c.controls.hq = true; } },
                { "filth-envelope-loud-hq",     [] (Case& c) { c.controls.circuitType = 8; c.controls.inputGainDb = 12.0f;
                                                               c.controls.dist = 1.0f; c.controls.hq = true; } },
                { "filth-envelope-quiet",       [] (Case& c) { c.controls.circuitType = 8; c.controls.inputGainDb = -12.0f;
                                                               c.controls.dist = 0.3f; } },
                { "tone-default",               [] (Case& c) { c.controls.toneLow = 0.0f; c.controls.toneHigh = 1.0f; } },
                { "tone-mij-fixed-bells",       [] (Case& c) { c.controls.circuitType = 1; c.controls.toneLow = 1.0f;
                                                               c.controls.toneHigh = 0.0f; } },
                { "tone-swede-pinned",          [] (Case& c) { c.controls.circuitType = 3; c.controls.toneLow = 0.2f;
                                                               c.controls.toneHigh = 0.7f; } },
                { "tone-tarvy-pot-q",           [] (Case& c) { c.controls.circuitType = 4; c.controls.toneLow = 0.8f;
                                                               c.controls.toneHigh = 0.3f; } },
                { "mix-gate-level",             [] (Case& c) { c.controls.mix = 0.4f; c.controls.noiseGate = 0.6f;
                                                               c.controls.level = 0.8f; } },
                { "gate-mix-hq-zed",            [] (Case& c) { c.controls.circuitType = 5; c.controls.noiseGate = 0.5f;
                                                               c.controls.mix = 0.7f; c.controls.hq = true; } },
                { "power-off-hq",               [] (Case& c) { c.controls.circuitType = 4; c.controls.power = 0.0f;
                                                               c.controls.dist = 1.0f; c.controls.hq = true; } },
                { "mono-mij",                   [] (Case& c) { c.controls.circuitType = 1; c.numChannels = 1; } },
                { "mono-swede-hq",              [] (Case& c) { c.controls.circuitType = 3; c.controls.hq = true; c.numChannels = 1; } },
                { "mono-filth-gate",            [] (Case& c) { c.controls.circuitType = 8; c.controls.noiseGate = 0.3f;
                                                               c.numChannels = 1; } },
                { "rate-48k-swede-hq",          [] (Case& c) { c.controls.circuitType = 3; c.controls.hq = true; c.sampleRate = 48000.0; } },
                { "rate-96k-mij",               [] (Case& c) { c.controls.circuitType = 1; c.sampleRate = 96000.0; } },
                { "block-64-level-max-hq",      [] (Case& c) { c.controls.level = 1.0f; c.controls.hq = true; c.blockSize = 64; } },
            };

            for (const auto& [name, adjust] : settings)
                list.push_back (makeCase (name, adjust));

            return list;
        }

        /** xorshift32: the same integer sequence everywhere. */
        struct Noise
        {
            std::uint32_t state;

            float next() noexcept
            {
                state ^= state << 13;
                state ^= state >> 17;
                state ^= state << 5;
                return static_cast<float> (static_cast<std::int32_t> (state >> 8) - (1 << 23)) / static_cast<float> (1 << 23);
            }
        };

        /** Adds a plucked string: a delay line of one period filled with noise, averaged and damped on every pass. */
        void addPluck (std::vector<float>& out, int onset, int period, float amplitude, std::uint32_t seed)
        {
            Noise noise { seed };
            std::vector<float> loop (static_cast<std::size_t> (period));

            for (auto& value : loop)
                value = amplitude * noise.next();

            for (int n = onset, i = 0; n < static_cast<int> (out.size()); ++n)
            {
                const auto here = static_cast<std::size_t> (i);
                const auto next = static_cast<std::size_t> ((i + 1) % period);
                out[static_cast<std::size_t> (n)] += loop[here];
                loop[here] = 0.5f * (loop[here] + loop[next]) * 0.996f;
                i = static_cast<int> (next);
            }
        }

        std::string pathFor (const Case& c)
        {
            return std::string (FERROX_SOURCE_DIR) + "/tests/golden/outputs/" + c.name + ".f32";
        }

        std::uint32_t bitsOf (float value)
        {
            std::uint32_t bits;
            std::memcpy (&bits, &value, sizeof bits);
            return bits;
        }
    }

    const std::vector<Case>& cases()
    {
        static const std::vector<Case> list = makeCases();
        return list;
    }

    std::vector<float> input (int channel)
    {
        std::vector<float> samples (static_cast<std::size_t> (numSamples), 0.0f);
        const bool left = channel == 0;

        addPluck (samples, left ? 0 : 300, left ? 200 : 150, left ? 0.9f : 0.7f, left ? 11u : 23u);
        addPluck (samples, 2500, left ? 267 : 300, left ? 0.5f : 0.4f, left ? 37u : 41u);

        Noise burst { left ? 53u : 59u };

        for (int n = 4200; n < 4500; ++n)
            samples[static_cast<std::size_t> (n)] += 0.25f * burst.next();

        return samples;
    }

    std::vector<float> runInBlocks (const Case& c, const std::function<void (juce::AudioBuffer<float>&)>& processBlock)
    {
        std::vector<std::vector<float>> channels;

        for (int ch = 0; ch < c.numChannels; ++ch)
            channels.push_back (input (ch));

        juce::AudioBuffer<float> block (c.numChannels, c.blockSize);

        for (int start = 0; start < numSamples; start += c.blockSize)
        {
            const int length = std::min (c.blockSize, numSamples - start);
            juce::AudioBuffer<float> slice (block.getArrayOfWritePointers(), c.numChannels, length);

            for (int ch = 0; ch < c.numChannels; ++ch)
                slice.copyFrom (ch, 0, channels[(size_t) ch].data() + start, length);

            processBlock (slice);

            for (int ch = 0; ch < c.numChannels; ++ch)
                std::copy_n (slice.getReadPointer (ch), length, channels[(size_t) ch].begin() + start);
        }

        std::vector<float> output;

        for (const auto& channel : channels)
            output.insert (output.end(), channel.begin(), channel.end());

        return output;
    }

    std::vector<float> readStored (const Case& c)
    {
        std::ifstream file (pathFor (c), std::ios::binary);

        if (! file)
            return {};

        std::vector<char> bytes ((std::istreambuf_iterator<char> (file)), std::istreambuf_iterator<char>());
        std::vector<float> samples (bytes.size() / sizeof (float));

        // The files are little-endian float32, as every machine we build on stores floats.
        std::memcpy (samples.data(), bytes.data(), samples.size() * sizeof (float));
        return samples;
    }

    bool writeStored (const Case& c, const std::vector<float>& output)
    {
        std::ofstream file (pathFor (c), std::ios::binary | std::ios::trunc);
        file.write (reinterpret_cast<const char*> (output.data()), static_cast<std::streamsize> (output.size() * sizeof (float)));
        return static_cast<bool> (file);
    }

    bool regenerating()
    {
        const char* value = std::getenv ("FERROX_REGENERATE_GOLDEN");
        return value != nullptr && std::string (value) == "1";
    }

    std::string compare (const std::vector<float>& expected, const std::vector<float>& actual)
    {
        if (expected.empty())
            return "no stored output (run the test with FERROX_REGENERATE_GOLDEN=1 to make it)";

        if (expected.size() != actual.size())
            return "stored " + std::to_string (expected.size()) + " samples, produced " + std::to_string (actual.size());

        long first = -1;
        long count = 0;
        float largest = 0.0f;

        for (std::size_t i = 0; i < expected.size(); ++i)
        {
            if (bitsOf (expected[i]) == bitsOf (actual[i]))
                continue;

            if (first < 0)
                first = static_cast<long> (i);

            ++count;
            largest = std::max (largest, std::abs (expected[i] - actual[i]));
        }

        if (count == 0)
            return {};

        std::ostringstream message;
        message << std::setprecision (9) << count << " of " << expected.size() << " samples differ, the first at " << first
                << " (channel " << first / numSamples << ", sample " << first % numSamples << "): stored "
                << expected[static_cast<std::size_t> (first)] << ", produced " << actual[static_cast<std::size_t> (first)]
                << "; largest difference " << largest;
        return message.str();
    }
}
