// Opening and closing the editor many times while the host's audio thread processes and another thread
// automates parameters, as a busy session in a host does.

#include "unit/editor/EditorTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

TEST (EditorLifecycle, OpenedAndClosedFiftyTimesWhileAudioRunsAndParametersMove)
{
    StateTestSupport::TemporaryHome home;
    FerroxAudioProcessor processor;
    processor.prepareToPlay (48000.0, 256);

    const auto desktopComponentsBefore = juce::Desktop::getInstance().getNumComponents();
    std::atomic<bool> running { true };
    std::atomic<int> blocksProcessed { 0 };
    std::atomic<int> automationSteps { 0 };

    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        juce::Random noise (1);

        while (running)
        {
            for (int channel = 0; channel < 2; ++channel)
                for (int i = 0; i < buffer.getNumSamples(); ++i)
                    buffer.setSample (channel, i, noise.nextFloat() * 0.5f - 0.25f);

            processor.processBlock (buffer, midi);
            ++blocksProcessed;
        }
    });

    std::thread automation ([&]
    {
        juce::Random random (2);
        const auto& parameters = processor.getParameters();

        while (running)
        {
            parameters[random.nextInt (parameters.size())]->setValueNotifyingHost (random.nextFloat());
            ++automationSteps;
            std::this_thread::sleep_for (std::chrono::microseconds (200));
        }
    });

    for (int i = 0; i < 50; ++i)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        editor->addToDesktop (0);
        editor->setVisible (true);

        // Long enough for the refresh timer to run at least once, with the value bubble showing on odd rounds.
        if (i % 2 == 1)
        {
            auto& knob = *dynamic_cast<FerroxAudioProcessorEditor&> (*editor).getCanvas().distLevelSlider;
            knob.mouseEnter (EditorTestSupport::mouseAt (knob, EditorTestSupport::centreOf (knob), {}));
        }

        juce::MessageManager::getInstance()->runDispatchLoopUntil (60);

        // A host tells the processor before it deletes the editor.
        processor.editorBeingDeleted (editor.get());
        editor = nullptr;
    }

    running = false;
    audio.join();
    automation.join();
    processor.releaseResources();

    EXPECT_GT (blocksProcessed.load(), 0);
    EXPECT_GT (automationSteps.load(), 0);
    EXPECT_EQ (processor.getActiveEditor(), nullptr);
    EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), desktopComponentsBefore)
        << "every editor window is gone";
}
