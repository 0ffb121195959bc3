// The processor's threads together, in-process so that ThreadSanitizer sees every access (scripts/sanitize.sh
// runs this executable in a TSan build): the audio thread processes while a host thread automates every
// parameter, the message thread turns knobs, saves and restores the state and opens and closes the editor, and
// circuit switches to types 1 and 3 switch the impulse-response stage.

#include "plugin/PluginProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <thread>

namespace
{
    double runSeconds()
    {
        if (const char* text = std::getenv ("FERROX_THREADS_SECONDS"))
            return juce::jmax (0.5, std::atof (text));

        return 5.0;
    }
}

TEST (ConcurrentAccess, AudioHostAndMessageThreadsTogether)
{
    FerroxAudioProcessor processor;
    processor.prepareToPlay (48000.0, 256);

    std::atomic<bool> running { true };
    std::atomic<bool> allFinite { true };
    std::atomic<int> blocks { 0 };
    std::atomic<int> hostChanges { 0 };

    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        juce::Random noise (1);

        while (running)
        {
            for (int ch = 0; ch < 2; ++ch)
                for (int n = 0; n < 256; ++n)
                    buffer.setSample (ch, n, noise.nextFloat() - 0.5f);

            processor.processBlock (buffer, midi);

            for (int ch = 0; ch < 2; ++ch)
                for (int n = 0; n < 256; ++n)
                    if (! std::isfinite (buffer.getSample (ch, n)))
                        allFinite = false;

            ++blocks;
        }
    });

    std::thread hostAutomation ([&]
    {
        juce::Random random (2);
        const auto parameters = processor.getParameters();

        while (running)
        {
            auto* parameter = parameters[random.nextInt (parameters.size())];

            // Circuit Type alternates between the two impulse-response circuits and a plain one.
            if (parameter == processor.circuitType)
                parameter->setValue ((float) (random.nextBool() ? 1 : random.nextBool() ? 3 : 5) / 23.0f);
            else
                parameter->setValue (random.nextFloat());

            ++hostChanges;
            std::this_thread::sleep_for (std::chrono::microseconds (200));
        }
    });

    // This thread is the message thread: the editor, knob turns and the host's state calls.
    juce::Random random (3);
    const auto end = juce::Time::getMillisecondCounterHiRes() + runSeconds() * 1000.0;
    int editors = 0;

    while (juce::Time::getMillisecondCounterHiRes() < end)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
        ++editors;

        for (int step = 0; step < 10; ++step)
        {
            processor.level->setValueNotifyingHost (random.nextFloat());
            processor.dist->setValueNotifyingHost (random.nextFloat());

            juce::MemoryBlock state;
            processor.getStateInformation (state);
            processor.setStateInformation (state.getData(), (int) state.getSize());

            juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
        }

        processor.editorBeingDeleted (editor.get());
        editor.reset();
    }

    running = false;
    audio.join();
    hostAutomation.join();

    EXPECT_TRUE (allFinite);
    EXPECT_GT (blocks.load(), 10);
    EXPECT_GT (hostChanges.load(), 10);
    EXPECT_GT (editors, 0);
}
