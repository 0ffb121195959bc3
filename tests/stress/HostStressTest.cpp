// The built VST3 under a hostile host for a bounded time: random block sizes, re-prepares at every rate, all twelve
// parameters automated from a second thread, state saved and restored (sometimes damaged) from a third, the editor
// opened and closed on the message thread, and extreme input signals. Every output sample must stay finite and
// bounded, nothing may crash, and the heap in use must not grow from one cycle to the next.
//
// FERROX_STRESS_SECONDS sets the running time (default 100 s, which keeps CI within its budget).

#include "../host/HostedPlugin.h"
#include "HostStateBlobs.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <malloc.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <iterator>
#include <thread>

namespace
{
    /** The pedal's gain structure is linear when Bypass Distortion is on: +24 dB in, both tones and Level at
        their maximum, the largest make-up gain and +24 dB out take a full-scale square wave to about 36000 (+91
        dBFS) by design, and automation overshoots that a little. An unstable filter or a blown-up state grows far
        past this bound (or to infinity) within a few blocks. */
    constexpr float outputBound = 1.0e6f;

    const double sampleRates[] = { 22050.0, 44100.0, 48000.0, 96000.0, 192000.0 };
    const int maximumBlockSizes[] = { 32, 64, 100, 256, 512, 1024, 4096, 8192 };

    enum class Signal { silence, fullScaleNoise, dc, square, tiny, count };

    double stressSeconds()
    {
        if (const char* text = std::getenv ("FERROX_STRESS_SECONDS"))
            return juce::jmax (1.0, std::atof (text));

        return 100.0;
    }

    size_t heapInUse()
    {
        return mallinfo2().uordblks;
    }

    void fill (juce::AudioBuffer<float>& buffer, int numSamples, Signal signal, juce::Random& random, int& phase)
    {
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        {
            auto* samples = buffer.getWritePointer (ch);

            for (int n = 0; n < numSamples; ++n)
            {
                switch (signal)
                {
                    case Signal::silence:        samples[n] = 0.0f; break;
                    case Signal::fullScaleNoise: samples[n] = random.nextFloat() * 2.0f - 1.0f; break;
                    case Signal::dc:             samples[n] = 1.0f; break;
                    case Signal::square:         samples[n] = ((phase + n) / 37) % 2 == 0 ? 1.0f : -1.0f; break;
                    case Signal::tiny:           samples[n] = (n % 2 == 0 ? 1.0e-30f : -1.0e-30f); break;
                    case Signal::count:          break;
                }
            }
        }

        phase += numSamples;
    }

    /** What the audio thread saw; read after it has stopped. */
    struct AudioReport
    {
        juce::int64 blocks = 0;
        juce::int64 prepares = 0;
        float largestOutput = 0.0f;
        juce::String firstNonFinite;
        juce::String firstOverBound;
    };

    juce::String describeSituation (juce::AudioPluginInstance& plugin, float sample, double rate, int maxBlock,
                                    int numSamples, Signal signal)
    {
        juce::String text;
        text << "sample " << sample << " at " << rate << " Hz, max block " << maxBlock << ", block " << numSamples
             << ", signal " << static_cast<int> (signal) << "; parameters:";

        for (auto* parameter : plugin.getParameters())
            text << " " << parameter->getName (32) << "=" << parameter->getValue();

        return text;
    }

    /** The audio thread's work: cycles through every rate and maximum block size, processing random block sizes. */
    void runAudio (juce::AudioPluginInstance& plugin, std::atomic<bool>& running, AudioReport& report)
    {
        juce::Random random (2024);
        juce::MidiBuffer midi;
        int phase = 0;

        for (int cycle = 0; running; ++cycle)
        {
            const auto rate = sampleRates[(size_t) cycle % std::size (sampleRates)];
            const auto maxBlock = maximumBlockSizes[(size_t) (cycle / 2 + cycle) % std::size (maximumBlockSizes)];

            plugin.releaseResources();
            plugin.prepareToPlay (rate, maxBlock);
            ++report.prepares;

            juce::AudioBuffer<float> buffer (2, maxBlock);
            const auto signal = static_cast<Signal> (cycle % static_cast<int> (Signal::count));

            // About a third of a second of audio per preparation.
            for (int done = 0; running && done < (int) (rate / 3.0);)
            {
                const int numSamples = 1 + random.nextInt (maxBlock);
                fill (buffer, numSamples, signal, random, phase);

                juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), 2, numSamples);
                plugin.processBlock (block, midi);
                ++report.blocks;
                done += numSamples;

                for (int ch = 0; ch < 2; ++ch)
                {
                    for (int n = 0; n < numSamples; ++n)
                    {
                        const auto sample = block.getSample (ch, n);

                        if (! std::isfinite (sample))
                        {
                            if (report.firstNonFinite.isEmpty())
                                report.firstNonFinite = describeSituation (plugin, sample, rate, maxBlock,
                                                                           numSamples, signal);
                        }
                        else
                        {
                            if (std::abs (sample) > outputBound && report.firstOverBound.isEmpty())
                                report.firstOverBound = describeSituation (plugin, sample, rate, maxBlock,
                                                                           numSamples, signal);

                            report.largestOutput = juce::jmax (report.largestOutput, std::abs (sample));
                        }
                    }
                }
            }
        }
    }

    /** The host's automation thread: every parameter, random values with the extremes often. */
    void runAutomation (juce::AudioPluginInstance& plugin, std::atomic<bool>& running, std::atomic<juce::int64>& changes)
    {
        juce::Random random (99);
        auto parameters = plugin.getParameters();

        while (running)
        {
            auto* parameter = parameters[random.nextInt (juce::jmin (12, parameters.size()))];
            const auto choice = random.nextInt (4);
            parameter->setValue (choice == 0 ? 0.0f : choice == 1 ? 1.0f : random.nextFloat());
            ++changes;
            std::this_thread::sleep_for (std::chrono::microseconds (300));
        }
    }

    /** A third thread saves and restores the state, sometimes damaged; JUCE's hosting takes the message manager's
        lock around both, so the message thread keeps dispatching meanwhile. */
    void runStateChanges (juce::AudioPluginInstance& plugin, std::atomic<bool>& running, std::atomic<juce::int64>& restores)
    {
        juce::Random random (7);

        while (running)
        {
            juce::MemoryBlock hostState;
            plugin.getStateInformation (hostState);

            if (random.nextInt (3) == 0)
            {
                auto component = HostStateBlobs::componentStateOf (plugin);

                if (component.getSize() > 0)
                    static_cast<juce::uint8*> (component.getData())[random.nextInt ((int) component.getSize())] ^=
                        (juce::uint8) (1 + random.nextInt (255));

                hostState = HostStateBlobs::hostStateFor (component);
            }

            plugin.setStateInformation (hostState.getData(), (int) hostState.getSize());
            ++restores;
            std::this_thread::sleep_for (std::chrono::milliseconds (15));
        }
    }

    /** A host window holding the plug-in's editor, as a DAW opens it. */
    struct EditorWindow : juce::DocumentWindow
    {
        explicit EditorWindow (juce::AudioProcessorEditor* editor)
            : juce::DocumentWindow ("Ferrox Stomp", juce::Colours::black, 0)
        {
            setUsingNativeTitleBar (true);
            setContentOwned (editor, true);
            setVisible (true);
        }

        ~EditorWindow() override
        {
            // As hosts do: tell the processor before its editor goes, or it would hand out a deleted editor next.
            if (auto* editor = dynamic_cast<juce::AudioProcessorEditor*> (getContentComponent()))
                editor->processor.editorBeingDeleted (editor);

            clearContentComponent();
        }
    };

    void dispatchFor (int milliseconds)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
    }

    /** Runs everything for the given time, starting from the state of a fresh instance. */
    void stress (juce::AudioPluginInstance& plugin, double seconds, AudioReport& report, int& editorsOpened)
    {
        std::atomic<bool> running { true };
        std::atomic<juce::int64> changes { 0 }, restores { 0 };

        std::thread audio ([&] { runAudio (plugin, running, report); });
        std::thread automation ([&] { runAutomation (plugin, running, changes); });
        std::thread state ([&] { runStateChanges (plugin, running, restores); });

        const auto end = juce::Time::getMillisecondCounterHiRes() + seconds * 1000.0;

        while (juce::Time::getMillisecondCounterHiRes() < end)
        {
            {
                EditorWindow window (plugin.createEditorIfNeeded());
                ++editorsOpened;
                dispatchFor (250);
            }

            dispatchFor (100);
        }

        running = false;

        // The state thread may be waiting for the message manager's lock: keep dispatching until all have stopped.
        std::atomic<bool> stopped { false };
        std::thread joiner ([&] { audio.join(); automation.join(); state.join(); stopped = true; });

        while (! stopped)
            dispatchFor (20);

        joiner.join();

        std::cout << "stress: " << report.blocks << " blocks, " << report.prepares << " prepares, "
                  << changes.load() << " parameter changes, " << restores.load() << " state restores, "
                  << editorsOpened << " editors, largest |output| " << report.largestOutput << std::endl;
    }

    /** Heap in use at a fixed configuration: stereo at 48 kHz, block 512, HQ off, circuit 1, editor closed. */
    size_t heapAtRest (juce::AudioPluginInstance& plugin)
    {
        for (auto* parameter : plugin.getParameters())
            parameter->setValue (parameter->getDefaultValue());

        if (auto* circuitType = HostedPlugin::findParameter (plugin, "Circuit Type"))
            circuitType->setValue (1.0f / 8.0f);

        plugin.releaseResources();
        plugin.prepareToPlay (48000.0, 512);
        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;

        for (int b = 0; b < 50; ++b)
        {
            buffer.clear();
            plugin.processBlock (buffer, midi);
        }

        dispatchFor (200);

        return heapInUse();
    }

    /** Runs the whole stress for the configured time after a short warm-up round; returns the main round's report. */
    AudioReport runStress (juce::AudioPluginInstance& plugin, size_t& heapBefore, size_t& heapAfter,
                           int& editorsOpened)
    {
        const auto seconds = stressSeconds();

        // A short first round brings every lazily built resource into being (typefaces, tables).
        AudioReport warmUp;
        stress (plugin, juce::jmin (10.0, seconds / 4.0), warmUp, editorsOpened);
        EXPECT_TRUE (warmUp.firstNonFinite.isEmpty()) << warmUp.firstNonFinite;
        EXPECT_TRUE (warmUp.firstOverBound.isEmpty()) << warmUp.firstOverBound;
        heapBefore = heapAtRest (plugin);

        AudioReport report;
        stress (plugin, seconds, report, editorsOpened);
        heapAfter = heapAtRest (plugin);
        return report;
    }
}

TEST (HostStress, EverythingAtOnceStaysFiniteBoundedAndDoesNotLeak)
{
    auto plugin = HostedPlugin::loadVst3 (48000.0, 512);
    ASSERT_NE (plugin, nullptr);

    size_t heapBefore = 0, heapAfter = 0;
    int editorsOpened = 0;
    const auto report = runStress (*plugin, heapBefore, heapAfter, editorsOpened);

    EXPECT_TRUE (report.firstNonFinite.isEmpty()) << report.firstNonFinite;
    EXPECT_TRUE (report.firstOverBound.isEmpty()) << report.firstOverBound;
    EXPECT_GT (report.blocks, 1000);
    EXPECT_GT (report.prepares, (juce::int64) std::size (sampleRates));
    EXPECT_GT (editorsOpened, 3);

    // Repeated editors, states and re-prepares must not pile up memory; a little allocator slack is allowed.
    const auto growth = (double) heapAfter - (double) heapBefore;
    std::cout << "heap in use at rest: " << heapBefore << " bytes before, " << heapAfter << " after" << std::endl;
    EXPECT_LT (growth, 4.0 * 1024.0 * 1024.0) << "heap grew by " << growth << " bytes";
}
