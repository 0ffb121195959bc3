// Speed of the whole processor as a host drives it: processBlock on stereo blocks of 256 at 48 kHz, and the
// audio thread's cost of a circuit switch and of an HQ switch.

#include "plugin/PluginProcessor.h"

#include <benchmark/benchmark.h>

#include <random>

namespace
{
    constexpr double hostRate = 48000.0;
    constexpr int blockSize = 256;

    void fillWithGuitarLikeNoise (juce::AudioBuffer<float>& buffer, std::mt19937& generator)
    {
        std::uniform_real_distribution<float> distribution (-0.3f, 0.3f);

        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            for (int n = 0; n < buffer.getNumSamples(); ++n)
                buffer.setSample (ch, n, distribution (generator));
    }

    /** Args: HQ (0/1), Noise Gate on (0/1), circuit type. Reports ns per sample per channel. */
    void processBlockStereo (benchmark::State& state)
    {
        FerroxAudioProcessor processor { FerroxAudioProcessor::Options::withoutUserFiles() };
        processor.prepareToPlay (hostRate, blockSize);
        processor.hq->setValueNotifyingHost (state.range (0) != 0 ? 1.0f : 0.0f);
        processor.noiseGate->setValueNotifyingHost (state.range (1) != 0 ? 0.3f : 0.0f);
        processor.circuitType->setDenormalisedValueNotifyingHost (static_cast<float> (state.range (2)));

        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        std::mt19937 generator (7);

        // Let switches, loads and fades settle before measuring.
        for (int i = 0; i < 200; ++i)
        {
            fillWithGuitarLikeNoise (buffer, generator);
            processor.processBlock (buffer, midi);
        }

        for (auto _ : state)
        {
            state.PauseTiming();
            fillWithGuitarLikeNoise (buffer, generator);
            state.ResumeTiming();
            processor.processBlock (buffer, midi);
            benchmark::DoNotOptimize (buffer.getReadPointer (0));
        }

        const auto samplesPerChannel = static_cast<double> (state.iterations()) * blockSize;
        state.counters["ns_per_sample_per_channel"] =
            benchmark::Counter (samplesPerChannel * 2.0 * 1e-9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    }

    enum class BlockChange { none, circuit, circuitWithImpulseResponse, hq };

    /** The audio thread's cost of one block that carries a circuit change or an HQ change, beside the same block
        without a change: the difference is what the switch itself costs.
    */
    void switchBlock (benchmark::State& state, BlockChange change)
    {
        FerroxAudioProcessor processor { FerroxAudioProcessor::Options::withoutUserFiles() };
        processor.prepareToPlay (hostRate, blockSize);
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        std::mt19937 generator (11);
        int step = 0;

        for (auto _ : state)
        {
            state.PauseTiming();
            fillWithGuitarLikeNoise (buffer, generator);

            if (change == BlockChange::hq)
                processor.hq->setValueNotifyingHost ((step & 1) != 0 ? 1.0f : 0.0f);
            else if (change == BlockChange::circuit)   // never 1 or 3: those queue an impulse-response load
                processor.circuitType->setDenormalisedValueNotifyingHost (static_cast<float> ((step & 1) != 0 ? 4 : 7));
            else if (change == BlockChange::circuitWithImpulseResponse)   // JUCE copies the response when queuing it
                processor.circuitType->setDenormalisedValueNotifyingHost (static_cast<float> ((step & 1) != 0 ? 1 : 3));
            else   // the same parameter traffic without a switch: a Dist change, so the update runs as well
                processor.dist->setValueNotifyingHost ((step & 1) != 0 ? 0.6f : 0.7f);

            ++step;
            state.ResumeTiming();
            processor.processBlock (buffer, midi);
        }
    }

    void blockWithoutSwitch (benchmark::State& state) { switchBlock (state, BlockChange::none); }
    void circuitSwitchBlock (benchmark::State& state) { switchBlock (state, BlockChange::circuit); }
    void circuitSwitchWithImpulseResponseBlock (benchmark::State& state) { switchBlock (state, BlockChange::circuitWithImpulseResponse); }
    void hqSwitchBlock (benchmark::State& state) { switchBlock (state, BlockChange::hq); }
}

BENCHMARK (processBlockStereo)
    ->ArgNames ({ "hq", "gate", "type" })
    ->Args ({ 0, 0, 0 })->Args ({ 0, 1, 0 })->Args ({ 1, 0, 0 })->Args ({ 1, 1, 0 })
    ->Args ({ 0, 1, 1 })->Args ({ 0, 1, 2 })->Args ({ 0, 1, 3 })->Args ({ 0, 1, 4 })->Args ({ 0, 1, 5 })
    ->Args ({ 0, 1, 6 })->Args ({ 0, 1, 7 })->Args ({ 0, 1, 8 })->Args ({ 1, 1, 8 })
    ->Unit (benchmark::kMicrosecond);
BENCHMARK (blockWithoutSwitch)->Unit (benchmark::kMicrosecond);
BENCHMARK (circuitSwitchBlock)->Unit (benchmark::kMicrosecond);
BENCHMARK (circuitSwitchWithImpulseResponseBlock)->Unit (benchmark::kMicrosecond);
BENCHMARK (hqSwitchBlock)->Unit (benchmark::kMicrosecond);
