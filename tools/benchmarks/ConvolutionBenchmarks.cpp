// Speed of the impulse-response stage alone, stereo, beside juce::dsp::Convolution running the same response in
// the same process; the partitionings the stage could use; and the block in which every segment completes.

#include "engine/ImpulseResponseStage.h"

#include <benchmark/benchmark.h>

#include <random>

namespace
{
    constexpr int blockSize = 256;

    void fillWithNoise (juce::AudioBuffer<float>& buffer, std::mt19937& generator)
    {
        std::uniform_real_distribution<float> distribution (-1.0f, 1.0f);

        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            for (int n = 0; n < buffer.getNumSamples(); ++n)
                buffer.setSample (ch, n, distribution (generator));
    }

    /** Each pass convolves fresh input (the output of one pass fed back would decay into denormals). The copy
        costs the same for every convolution measured here. */
    struct FreshInput
    {
        FreshInput()
        {
            std::mt19937 generator (3);
            fillWithNoise (source, generator);
        }

        juce::dsp::AudioBlock<float> next()
        {
            buffer.makeCopyOf (source, true);
            return juce::dsp::AudioBlock<float> (buffer);
        }

        juce::AudioBuffer<float> source { 2, blockSize }, buffer { 2, blockSize };
    };

    void reportPerSamplePerChannel (benchmark::State& state, int numChannels)
    {
        const auto samplesPerChannel = static_cast<double> (state.iterations()) * blockSize;
        state.counters["ns_per_sample_per_channel"] =
            benchmark::Counter (samplesPerChannel * numChannels * 1e-9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    }

    /** Arg: sample rate. Response A, stereo blocks of 256. */
    void impulseResponseStage (benchmark::State& state)
    {
        ImpulseResponseStage stage;
        stage.prepare (static_cast<double> (state.range (0)), blockSize, 2);
        stage.select (ImpulseResponses::Response::a);
        const juce::ScopedNoDenormals noDenormals;
        FreshInput input;

        for (auto _ : state)
        {
            auto block = input.next();
            stage.process (block);
            benchmark::DoNotOptimize (block.getChannelPointer (0));
        }

        reportPerSamplePerChannel (state, 2);
    }

    /** What prepareToPlay spends on the stage at a new rate: both responses decoded, resampled, normalised and
        partitioned. Arg: sample rate. */
    void impulseResponseStagePrepare (benchmark::State& state)
    {
        const double rate = static_cast<double> (state.range (0));

        for (auto _ : state)
        {
            ImpulseResponseStage stage;
            stage.prepare (rate, blockSize, 2);
            benchmark::DoNotOptimize (stage.getPreparedTaps (ImpulseResponses::Response::a).getReadPointer (0));
        }
    }

    /** The same response through JUCE's own convolution, as the plug-in ran it before. Arg: sample rate. */
    void juceConvolution (benchmark::State& state)
    {
        const double rate = static_cast<double> (state.range (0));
        const auto file = ImpulseResponses::get (ImpulseResponses::Response::a);
        juce::dsp::Convolution convolution;
        convolution.prepare ({ rate, static_cast<juce::uint32> (blockSize), 2 });
        convolution.loadImpulseResponse (file.data, file.size, juce::dsp::Convolution::Stereo::yes,
                                         juce::dsp::Convolution::Trim::no, ImpulseResponseStage::maximumFileFramesFor (rate),
                                         juce::dsp::Convolution::Normalise::yes);

        const juce::ScopedNoDenormals noDenormals;
        FreshInput input;

        // Wait for the loader thread, then end the crossfade to the response.
        while (convolution.getCurrentIRSize() <= 1)
        {
            auto block = input.next();
            convolution.process (juce::dsp::ProcessContextReplacing<float> (block));
            juce::Thread::sleep (1);
        }

        convolution.reset();

        for (auto _ : state)
        {
            auto block = input.next();
            convolution.process (juce::dsp::ProcessContextReplacing<float> (block));
            benchmark::DoNotOptimize (block.getChannelPointer (0));
        }

        reportPerSamplePerChannel (state, 2);
    }

    /** Other partitionings of response A at 48 kHz. Args: head length, growth factor, longest block size. */
    void partitioning (benchmark::State& state)
    {
        ImpulseResponseStage stage;
        stage.prepare (48000.0, blockSize, 2);
        const auto& taps = stage.getPreparedTaps (ImpulseResponses::Response::a);
        const auto layout = PartitionLayout::forLength (taps.getNumSamples(), static_cast<int> (state.range (0)),
                                                        static_cast<int> (state.range (1)), static_cast<int> (state.range (2)));
        const PartitionedResponse response (taps, layout);
        PartitionedConvolution convolution;
        convolution.prepare (layout, 2);
        const juce::ScopedNoDenormals noDenormals;
        FreshInput input;

        for (auto _ : state)
        {
            input.next();
            convolution.process (response, input.buffer.getArrayOfWritePointers(), 2, blockSize);
            benchmark::DoNotOptimize (input.buffer.getReadPointer (0));
        }

        reportPerSamplePerChannel (state, 2);
        state.counters["segments"] = static_cast<double> (layout.segments.size());
    }

    /** The most expensive block: the one that completes a block of every segment at once. Arg: sample rate. */
    void impulseResponseStageWorstBlock (benchmark::State& state)
    {
        ImpulseResponseStage stage;
        stage.prepare (static_cast<double> (state.range (0)), blockSize, 2);
        stage.select (ImpulseResponses::Response::a);
        const int longestBlock = ImpulseResponseStage::layoutFor (stage.getPreparedTaps (ImpulseResponses::Response::a)
                                                                      .getNumSamples()).getLongestBlockSize();

        const juce::ScopedNoDenormals noDenormals;
        FreshInput input;

        for (auto _ : state)
        {
            state.PauseTiming();

            for (int i = 0; i < longestBlock / blockSize - 1; ++i)
                stage.process (input.next());

            auto block = input.next();
            state.ResumeTiming();
            stage.process (block);
            benchmark::DoNotOptimize (block.getChannelPointer (0));
        }
    }
}

BENCHMARK (impulseResponseStage)->ArgName ("rate")->Arg (44100)->Arg (48000)->Arg (96000)->Arg (192000)->Unit (benchmark::kMicrosecond);
BENCHMARK (juceConvolution)->ArgName ("rate")->Arg (44100)->Arg (48000)->Arg (96000)->Arg (192000)->Unit (benchmark::kMicrosecond);
BENCHMARK (impulseResponseStagePrepare)->ArgName ("rate")->Arg (48000)->Arg (192000)->Unit (benchmark::kMillisecond);
BENCHMARK (impulseResponseStageWorstBlock)->ArgName ("rate")->Arg (48000)->Arg (192000)->Unit (benchmark::kMicrosecond);
BENCHMARK (partitioning)
    ->ArgNames ({ "head", "growth", "longest" })
    ->ArgsProduct ({ { 64, 128, 256 }, { 4, 8, 16 }, { 1024, 4096, 8192 } })
    ->Unit (benchmark::kMicrosecond);
