// Speed of the pedal circuit on the audio thread: ns per sample of PedalCircuit::processBlock (one channel) for
// every circuit type at 48 kHz, the same per channel when both channels run together through processPair, and the
// cost of a circuit switch with prepared tables against rebuilding them.

#include "engine/CircuitTypes.h"
#include "engine/DiodeShaper.h"
#include "engine/DiodeTableBank.h"
#include "engine/PedalCircuit.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <random>
#include <vector>

namespace
{
    constexpr double benchmarkRate = 48000.0;
    constexpr int blockSize = 256;

    const DiodeTableBank& tablesAt48k()
    {
        static const DiodeTableBank bank = []
        {
            DiodeTableBank b;
            b.build (benchmarkRate);
            return b;
        }();
        return bank;
    }

    /** A guitar-like test signal: noise with a slowly changing level, so the clippers see every range. */
    std::vector<float> testSignal (int length)
    {
        std::mt19937 generator (42);
        std::uniform_real_distribution<float> distribution (-1.0f, 1.0f);
        std::vector<float> samples (static_cast<std::size_t> (length));

        for (std::size_t n = 0; n < samples.size(); ++n)
        {
            const float envelope = 0.05f + 0.45f * static_cast<float> (n % 4800) / 4800.0f;
            samples[n] = envelope * distribution (generator);
        }

        return samples;
    }

    void processBlockPerCircuitType (benchmark::State& state)
    {
        const int type = static_cast<int> (state.range (0));
        const juce::ScopedNoDenormals flushDenormals;   // FTZ and DAZ, as the engine runs

        PedalCircuit circuit;
        circuit.prepare (benchmarkRate, type, tablesAt48k());
        circuit.setControls (0.7f, 0.5f, 0.5f, 0.5f);
        circuit.setGains (1.0f, 1.0f);

        const std::vector<float> input = testSignal (blockSize * 64);
        std::vector<float> output (blockSize);
        std::size_t offset = 0;

        for (auto _ : state)
        {
            // The copy is part of the block's in-place contract; at 256 floats it costs next to nothing.
            std::copy_n (input.begin() + static_cast<std::ptrdiff_t> (offset), blockSize, output.begin());
            circuit.processBlock (output.data(), blockSize);

            benchmark::DoNotOptimize (output.data());
            benchmark::ClobberMemory();
            offset = (offset + static_cast<std::size_t> (blockSize)) % input.size();
        }

        const auto samples = static_cast<double> (state.iterations()) * blockSize;
        state.SetItemsProcessed (static_cast<int64_t> (samples));
        state.counters["per_sample"] = benchmark::Counter (samples, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
        state.SetLabel (circuitVariant (type).name);
    }

    /** Both channels of a stereo pair through PedalCircuit::processPair; reports ns per sample per channel. */
    void processPairPerCircuitType (benchmark::State& state)
    {
        const int type = static_cast<int> (state.range (0));
        const juce::ScopedNoDenormals flushDenormals;   // FTZ and DAZ, as the engine runs

        std::array<PedalCircuit, 2> circuits;

        for (auto& circuit : circuits)
        {
            circuit.prepare (benchmarkRate, type, tablesAt48k());
            circuit.setControls (0.7f, 0.5f, 0.5f, 0.5f);
            circuit.setGains (1.0f, 1.0f);
        }

        const std::vector<float> input = testSignal (blockSize * 64);
        std::vector<float> left (blockSize), right (blockSize);
        std::size_t offset = 0;

        for (auto _ : state)
        {
            // The copies are part of the pair's in-place contract; at 256 floats they cost next to nothing.
            std::copy_n (input.begin() + static_cast<std::ptrdiff_t> (offset), blockSize, left.begin());
            std::copy_n (input.rbegin() + static_cast<std::ptrdiff_t> (offset), blockSize, right.begin());
            PedalCircuit::processPair (circuits[0], circuits[1], left.data(), right.data(), blockSize);

            benchmark::DoNotOptimize (left.data());
            benchmark::DoNotOptimize (right.data());
            benchmark::ClobberMemory();
            offset = (offset + static_cast<std::size_t> (blockSize)) % input.size();
        }

        const auto samplesPerChannel = static_cast<double> (state.iterations()) * blockSize;
        state.counters["per_sample_per_channel"] =
            benchmark::Counter (samplesPerChannel * 2.0, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
        state.SetLabel (circuitVariant (type).name);
    }

    /** What the engine does on the audio thread when Circuit Type changes: both circuits, prepared tables. */
    void circuitSwitchWithPreparedTables (benchmark::State& state)
    {
        std::array<PedalCircuit, 2> circuits;

        for (auto& circuit : circuits)
            circuit.prepare (benchmarkRate, 0, tablesAt48k());

        int type = 0;

        for (auto _ : state)
        {
            type = (type + 1) % numCircuitTypes;

            for (auto& circuit : circuits)
            {
                circuit.setCircuitType (type, tablesAt48k());
                circuit.armFadeIn();
            }

            benchmark::DoNotOptimize (circuits.data());
        }
    }

    /** The same switch when each circuit solves and merges its diode tables there and then. */
    void circuitSwitchRebuildingTables (benchmark::State& state)
    {
        std::array<DiodeShaper, 4> shapers;   // shaper B and A of two circuits

        for (auto& shaper : shapers)
            shaper.prepare (benchmarkRate);

        int type = 0;

        for (auto _ : state)
        {
            type = (type + 1) % numCircuitTypes;
            const CircuitDiodes& diodes = circuitVariant (type).diodes;

            for (std::size_t circuit = 0; circuit < 2; ++circuit)
            {
                shapers[circuit * 2].setDiodes (makeDiode (diodes.shaperBPositive), makeDiode (diodes.shaperBNegative));
                shapers[circuit * 2 + 1].setDiodes (makeDiode (diodes.shaperAPositive), makeDiode (diodes.shaperANegative));
            }

            benchmark::DoNotOptimize (shapers.data());
        }
    }

    /** Building the tables of all nine types for one design rate (done in prepareToPlay). */
    void tableBankBuild (benchmark::State& state)
    {
        const double rate = static_cast<double> (state.range (0));

        for (auto _ : state)
        {
            DiodeTableBank bank;
            bank.build (rate);
            benchmark::DoNotOptimize (&bank);
        }
    }
}

BENCHMARK (processBlockPerCircuitType)->DenseRange (0, numCircuitTypes - 1);
BENCHMARK (processPairPerCircuitType)->DenseRange (0, numCircuitTypes - 1);
BENCHMARK (circuitSwitchWithPreparedTables);
BENCHMARK (circuitSwitchRebuildingTables)->Unit (benchmark::kMillisecond);
BENCHMARK (tableBankBuild)->Arg (48000)->Arg (96000)->Unit (benchmark::kMillisecond);

BENCHMARK_MAIN();
