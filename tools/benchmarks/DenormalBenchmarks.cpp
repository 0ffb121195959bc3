// CPU per block during a minute of silence after a loud signal, against the same blocks while the loud signal
// plays: decaying filter states must not get slower (subnormal arithmetic) once the input stops. Every circuit type,
// HQ off and on, gate off and on, stereo blocks of 256 at 48 kHz.
//
// Compare each "SilenceAfterLoud" line with the "Loud" line of the same arguments (ns_per_sample_per_channel).

#include "plugin/PluginProcessor.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace
{
    constexpr double hostRate = 48000.0;
    constexpr int blockSize = 256;
    constexpr int loudBlocks = (int) (2.0 * hostRate) / blockSize;
    constexpr int silentBlocks = (int) (60.0 * hostRate) / blockSize;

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

    void copyLoud (juce::AudioBuffer<float>& buffer, const juce::AudioBuffer<float>& loud, int& phase)
    {
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            buffer.copyFrom (ch, 0, loud, ch, phase, buffer.getNumSamples());

        phase = (phase + buffer.getNumSamples()) % (loud.getNumSamples() - buffer.getNumSamples());
    }

    /** Args: circuit type, HQ (0/1), gate (0/1), silent (0 = measure the loud blocks, 1 = the silence after them). */
    void silenceAfterLoud (benchmark::State& state)
    {
        FerroxAudioProcessor processor { FerroxAudioProcessor::Options::withoutUserFiles() };
        processor.prepareToPlay (hostRate, blockSize);
        processor.circuitType->setValue (static_cast<float> (state.range (0)) / 23.0f);
        processor.hq->setValue (state.range (1) != 0 ? 1.0f : 0.0f);
        processor.noiseGate->setValue (state.range (2) != 0 ? 0.3f : 0.0f);
        processor.inputGainParameter->setValue (1.0f);
        processor.dist->setValue (1.0f);
        const bool measureSilence = state.range (3) != 0;

        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        const auto loud = makeLoudSignal();
        int phase = 0;

        for (int b = 0; b < loudBlocks; ++b)
        {
            copyLoud (buffer, loud, phase);
            processor.processBlock (buffer, midi);
        }

        for (auto _ : state)
        {
            if (measureSilence)
                buffer.clear();
            else
                copyLoud (buffer, loud, phase);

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
                    for (int silent = 0; silent <= 1; ++silent)
                        benchmark->Args ({ type, hq, gate, silent });
    }
}

// Exactly one minute of blocks per run, so the silent runs cover the whole decay after the loud part. The loud runs
// copy their input inside the timed loop and the silent ones clear it there: both pay about the same for it.
BENCHMARK (silenceAfterLoud)
    ->ArgNames ({ "type", "hq", "gate", "silent" })
    ->Apply (allConfigurations)
    ->Iterations (silentBlocks)
    ->Unit (benchmark::kMicrosecond);
