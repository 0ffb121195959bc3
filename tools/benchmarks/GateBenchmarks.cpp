// The noise gate alone: sample by sample against the block path, on a key that keeps the crest factor moving.

#include "engine/KeyedNoiseGate.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace
{
    // Rate and block size shared by all three gate benchmarks; the key buffer holds 96000 samples,
    // exactly 375 blocks of 256, so the wrap in runGate never drops a tail.
    constexpr double gateRate = 48000.0;
    constexpr int gateBlock = 256;

    /** Two seconds of a decaying 110 Hz note with a little noise under it, repeated. */
    std::vector<float> makeGateKeys()
    {
        juce::Random random (3);
        std::vector<float> keys (static_cast<size_t> (gateRate * 2.0));

        for (size_t n = 0; n < keys.size(); ++n)
        {
            const double t = static_cast<double> (n) / gateRate;
            // fmod restarts the envelope every half second, so it falls to exp(-1.5), about 0.22
            // of its start, before the next attack.
            const double note = std::exp (-3.0 * std::fmod (t, 0.5)) * std::sin (2.0 * 3.14159265358979323846 * 110.0 * t);
            keys[n] = static_cast<float> (0.5 * note) + 0.001f * (random.nextFloat() - 0.5f);
        }

        return keys;
    }

    template <typename Run>
    void runGate (benchmark::State& state, Run&& run, int numChannels = 1)
    {
        const juce::ScopedNoDenormals noDenormals;
        // Static inside a template, so each benchmark's lambda type gets its own copy, built once
        // on its first run and before the timed loop.
        static const std::vector<float> keys = makeGateKeys();
        std::vector<float> samples (gateBlock, 0.5f);

        KeyedNoiseGate gate;
        gate.prepare (gateRate);
        gate.setThreshold (0.01f);
        size_t position = 0;

        for (auto _ : state)
        {
            if (position + gateBlock > keys.size())
                position = 0;

            // Refilled on each pass so the gate always sees the same 0.5 input rather than its own
            // earlier output.
            std::fill (samples.begin(), samples.end(), 0.5f);
            run (gate, keys.data() + position, samples.data());
            benchmark::DoNotOptimize (samples.data());
            position += gateBlock;
        }

        // kIsRate divides the count by elapsed seconds and kInvert flips it, which gives
        // nanoseconds per sample-channel: 1000 iterations of 256 mono samples in 1 ms give 3.9 ns.
        state.counters["ns_per_sample_per_channel"] = benchmark::Counter (static_cast<double> (state.iterations() * gateBlock * numChannels) * 1e-9,
                                                              benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    }

    void gateSampleBySample (benchmark::State& state)
    {
        runGate (state, [] (KeyedNoiseGate& gate, const float* keys, float* samples)
        {
            for (int n = 0; n < gateBlock; ++n)
                samples[n] = gate.process (keys[n], samples[n]);
        });
    }

    void gateBlockPath (benchmark::State& state)
    {
        runGate (state, [] (KeyedNoiseGate& gate, const float* keys, float* samples)
        {
            gate.processBlock (keys, samples, gateBlock);
        });
    }

    /** Both channels of a stereo block, the way the plug-in gates them. */
    void gateStereoBlockPath (benchmark::State& state)
    {
        KeyedNoiseGate right;
        right.prepare (gateRate);
        right.setThreshold (0.01f);
        std::vector<float> rightSamples (gateBlock);

        runGate (state, [&] (KeyedNoiseGate& left, const float* keys, float* samples)
        {
            // runGate refills only the left buffer, so the right one is reset here to the same
            // 0.5.
            std::fill (rightSamples.begin(), rightSamples.end(), 0.5f);
            KeyedNoiseGate* gates[] { &left, &right };
            const float* keyChannels[] { keys, keys };
            float* sampleChannels[] { samples, rightSamples.data() };
            KeyedNoiseGate::processBlocks (gates, keyChannels, sampleChannels, 2, gateBlock);
        }, 2);
    }
}

BENCHMARK (gateSampleBySample);
BENCHMARK (gateBlockPath);
BENCHMARK (gateStereoBlockPath);
