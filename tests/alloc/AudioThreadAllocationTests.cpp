// Heap allocations on the audio thread, counted by the test executable's allocator wrappers: after the first
// block, processing with every parameter automated each block allocates nothing, and neither do circuit and HQ
// switches, including switches to the circuits with an impulse response.

#include "AllocationCounter.h"
#include "plugin/PluginProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>
#include <thread>

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int maximumBlockSize = 512;

    /** The processor as a host drives it: prepared, fed a guitar-like signal, automated from the audio thread
        (as JUCE's VST3 wrapper applies host automation inside its process call). */
    struct AudioThread
    {
        AudioThread()
        {
            processor.prepareToPlay (sampleRate, maximumBlockSize);
        }

        void automate (juce::AudioProcessorParameter& parameter, float value)
        {
            parameter.setValue (value);
        }

        /** Processes one block of the given length and returns what the audio thread allocated meanwhile. */
        AllocationCounter::Counts processBlock (int numSamples,
                                                const std::function<void()>& automationBeforeBlock = {})
        {
            for (int ch = 0; ch < 2; ++ch)
                for (int n = 0; n < numSamples; ++n)
                    input.setSample (ch, n, 0.5f * std::sin (0.031f * (float) (phase + n)));

            phase += numSamples;
            juce::AudioBuffer<float> block (input.getArrayOfWritePointers(), 2, numSamples);

            const AllocationCounter::ScopedWatch watch;

            if (automationBeforeBlock)
                automationBeforeBlock();

            processor.processBlock (block, midi);
            return watch.counted();
        }

        /** Lets the engine settle (fade-ins, smoothers). */
        void settle (int numBlocks = 200)
        {
            for (int b = 0; b < numBlocks; ++b)
                processBlock (maximumBlockSize);
        }

        FerroxAudioProcessor processor;
        juce::AudioBuffer<float> input { 2, maximumBlockSize };
        juce::MidiBuffer midi;
        int phase = 0;
    };

    std::string describe (const AllocationCounter::Counts& counts)
    {
        return std::to_string (counts.allocations) + " allocations, " + std::to_string (counts.releases) + " releases";
    }
}

TEST (AudioThreadAllocations, CounterSeesAllocationsOnlyOnAWatchedThread)
{
    // The harness itself: allocations through operator new, malloc and JUCE's compiled library code are all seen
    // when watched (the volatile sink keeps the compiler from eliding a new/delete pair), and nothing is counted
    // for an unwatched thread.
    static void* volatile sink = nullptr;
    AllocationCounter::Counts counted;
    {
        const AllocationCounter::ScopedWatch watch;
        sink = new int (3);
        delete static_cast<int*> (sink);
        sink = std::malloc (64);
        std::free (sink);
        {
            juce::MemoryBlock block (1000);
            sink = block.getData();
        }
        counted = watch.counted();
    }

    EXPECT_EQ (counted.allocations, 3);
    EXPECT_EQ (counted.releases, 3);

    const auto before = AllocationCounter::total();
    std::thread unwatched ([] { sink = new int (4); delete static_cast<int*> (sink); });
    unwatched.join();
    EXPECT_EQ (AllocationCounter::total().allocations, before.allocations);
}

TEST (AudioThreadAllocations, SteadyStateWithEveryContinuousParameterAutomatedEveryBlock)
{
    struct Case
    {
        const char* name;
        float hq;
        float circuitType;   // normalised: type / 23
        bool varyBlockSize;
    };

    const Case cases[] = {
        { "circuit 0, HQ off",                 0.0f, 0.0f,         false },
        { "circuit 0, HQ on",                  1.0f, 0.0f,         false },
        { "circuit 1 (impulse response)",      0.0f, 1.0f / 23.0f, false },
        { "circuit 3 (impulse response), HQ",  1.0f, 3.0f / 23.0f, false },
        { "circuit 8, HQ on",                  1.0f, 8.0f / 23.0f, false },
        { "circuit 5, block sizes 1 to 512",   0.0f, 5.0f / 23.0f, true },
        { "circuit 1, HQ, block sizes 1..512", 1.0f, 1.0f / 23.0f, true },
    };

    for (const auto& testCase : cases)
    {
        SCOPED_TRACE (testCase.name);
        AudioThread audio;
        auto& p = audio.processor;
        p.hq->setValue (testCase.hq);
        p.circuitType->setValue (testCase.circuitType);
        p.noiseGate->setValue (0.3f);
        audio.settle();

        KT_NewFloatParameter* automated[] = { p.level, p.dist, p.toneLow, p.toneHigh, p.inputGainParameter,
                                              p.outputGainParameter, p.mix, p.power, p.noiseGate };
        juce::Random random (3);
        AllocationCounter::Counts sum;

        for (int b = 0; b < 1500; ++b)
        {
            const int numSamples = testCase.varyBlockSize ? 1 + random.nextInt (maximumBlockSize) : maximumBlockSize;
            const auto counts = audio.processBlock (numSamples, [&]
            {
                for (auto* parameter : automated)
                    audio.automate (*parameter, random.nextFloat());
            });

            sum.allocations += counts.allocations;
            sum.releases += counts.releases;
        }

        EXPECT_EQ (sum.allocations, 0) << describe (sum);
        EXPECT_EQ (sum.releases, 0) << describe (sum);
    }
}

TEST (AudioThreadAllocations, HQSwitchesAllocateNothing)
{
    for (float circuit : { 0.0f, 1.0f / 23.0f, 7.0f / 23.0f })
    {
        SCOPED_TRACE ("circuit " + std::to_string (juce::roundToInt (circuit * 23.0f)));
        AudioThread audio;
        audio.processor.circuitType->setValue (circuit);
        audio.settle();

        AllocationCounter::Counts sum;

        for (int switchIndex = 0; switchIndex < 40; ++switchIndex)
        {
            const float hq = switchIndex % 2 == 0 ? 1.0f : 0.0f;
            auto counts = audio.processBlock (maximumBlockSize, [&] { audio.automate (*audio.processor.hq, hq); });

            for (int b = 0; b < 5; ++b)
            {
                const auto more = audio.processBlock (maximumBlockSize);
                counts.allocations += more.allocations;
                counts.releases += more.releases;
            }

            sum.allocations += counts.allocations;
            sum.releases += counts.releases;
        }

        EXPECT_EQ (sum.allocations, 0) << describe (sum);
        EXPECT_EQ (sum.releases, 0) << describe (sum);
    }
}

TEST (AudioThreadAllocations, CircuitSwitchesAllocateNothingIncludingThoseWithAnImpulseResponse)
{
    for (float hq : { 0.0f, 1.0f })
    {
        SCOPED_TRACE (hq > 0.5f ? "HQ on" : "HQ off");
        AudioThread audio;
        audio.processor.hq->setValue (hq);
        audio.settle();

        AllocationCounter::Counts withoutResponse, withResponse;

        for (int round = 0; round < 3; ++round)
        {
            for (int type = 0; type <= 8; ++type)
            {
                const auto normalised = (float) type / 23.0f;
                auto counts = audio.processBlock (maximumBlockSize,
                                                  [&] { audio.automate (*audio.processor.circuitType, normalised); });

                for (int b = 0; b < 40; ++b)
                {
                    const auto more = audio.processBlock (maximumBlockSize);
                    counts.allocations += more.allocations;
                    counts.releases += more.releases;
                }

                ASSERT_EQ (audio.processor.getActiveCircuitType(), type);
                auto& bucket = (type == 1 || type == 3) ? withResponse : withoutResponse;
                bucket.allocations += counts.allocations;
                bucket.releases += counts.releases;
            }
        }

        EXPECT_EQ (withoutResponse.allocations, 0) << describe (withoutResponse);
        EXPECT_EQ (withoutResponse.releases, 0) << describe (withoutResponse);
        EXPECT_EQ (withResponse.allocations, 0) << describe (withResponse);
        EXPECT_EQ (withResponse.releases, 0) << describe (withResponse);
    }
}
