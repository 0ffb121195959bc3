// CPU per block of silence after a loud note, against the same blocks while the note plays: decaying filter states
// must not get slower (subnormal arithmetic) once the input stops. No filter flushes its own state; the engine
// switches flush-to-zero and denormals-are-zero on for its block processing, and this runs it from a thread that has
// them off, as a host may. Every circuit type, HQ off and on, gate off and on, stereo blocks of 256 at 48 kHz.
//
// phase 0: one second of the note playing on; phase 1: the first second of silence right after it, while every
// state decays; phase 2: the ninetieth second of silence, by which the gate's float states and every one-pole of the
// double-precision circuit (the slowest at 1.5 Hz: 74 s from full scale to 2e-308) have decayed through the
// subnormal range. Compare phases 1 and 2 with phase 0 of the same arguments (ns_per_sample_per_channel).

#include "plugin/PluginProcessor.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace
{
    constexpr double hostRate = 48000.0;
    constexpr int blockSize = 256;
    constexpr int loudBlocks = (int) (2.0 * hostRate) / blockSize;
    constexpr int blocksPerSecond = (int) hostRate / blockSize;

    /** One second of a loud, chord-like signal at full scale, computed once so that the timed loop only copies it. */
    juce::AudioBuffer<float> makeLoudSignal()
    {
        juce::AudioBuffer<float> signal (2, (int) hostRate);

        for (int ch = 0; ch < 2; ++ch)
            for (int n = 0; n < signal.getNumSamples(); ++n)
            {
                const auto t = (float) n / (float) hostRate;
                signal.setSample (ch, n, 0.5f * std::sin (6.2831853f * 82.5f * t)
                                             + 0.5f * std::sin (6.2831853f * 123.0f * t));
            }

        return signal;
    }

    void copyLoud (juce::AudioBuffer<float>& buffer, const juce::AudioBuffer<float>& loud, int& position)
    {
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            buffer.copyFrom (ch, 0, loud, ch, position, buffer.getNumSamples());

        position = (position + buffer.getNumSamples()) % (loud.getNumSamples() - buffer.getNumSamples());
    }

    /** Args: circuit type, HQ (0/1), gate (0/1), phase (0 = the note playing, 1 = the first second of silence after
        it, 2 = the ninetieth second of silence). */
    void silenceAfterLoud (benchmark::State& state)
    {
        FerroxAudioProcessor processor { FerroxAudioProcessor::Options::withoutUserFiles() };
        processor.prepareToPlay (hostRate, blockSize);
        processor.circuitType->setValue (static_cast<float> (state.range (0)) / 23.0f);
        processor.hq->setValue (state.range (1) != 0 ? 1.0f : 0.0f);
        processor.noiseGate->setValue (state.range (2) != 0 ? 0.3f : 0.0f);
        processor.inputGainParameter->setValue (1.0f);
        processor.dist->setValue (1.0f);
        const auto phase = state.range (3);
        const bool measureSilence = phase != 0;

        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        const auto loud = makeLoudSignal();
        int position = 0;

        for (int b = 0; b < loudBlocks; ++b)
        {
            copyLoud (buffer, loud, position);
            processor.processBlock (buffer, midi);
        }

        if (phase == 2)
        {
            for (int b = 0; b < 89 * blocksPerSecond; ++b)
            {
                buffer.clear();
                processor.processBlock (buffer, midi);
            }
        }

        for (auto _ : state)
        {
            if (measureSilence)
                buffer.clear();
            else
                copyLoud (buffer, loud, position);

            processor.processBlock (buffer, midi);
            benchmark::DoNotOptimize (buffer.getReadPointer (0));
        }

        const auto samplesPerChannel = static_cast<double> (state.iterations()) * blockSize;
        state.counters["ns_per_sample_per_channel"] =
            benchmark::Counter (samplesPerChannel * 2.0 * 1e-9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    }

    void allConfigurations (benchmark::internal::Benchmark* benchmark)
    {
        for (int type = 0; type <= 8; ++type)
            for (int hq = 0; hq <= 1; ++hq)
                for (int gate = 0; gate <= 1; ++gate)
                    for (int phase = 0; phase <= 2; ++phase)
                        benchmark->Args ({ type, hq, gate, phase });
    }
}

// Exactly one second of blocks per run. The loud runs copy their input inside the timed loop and the silent ones
// clear it there: both pay about the same for it.
BENCHMARK (silenceAfterLoud)
    ->ArgNames ({ "type", "hq", "gate", "phase" })
    ->Apply (allConfigurations)
    ->Iterations (blocksPerSecond)
    ->Unit (benchmark::kMicrosecond);
