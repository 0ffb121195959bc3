// The built VST3's editor opened by a host whose transport is stopped: a project re-opened, its state restored and
// nothing processed. Opening the editor must tell the host of no change (the fault Qtractor showed with the LV2,
// whose UI wrote every value back, which a host takes for the user's edit).

#include "HostedPlugin.h"

#include <gtest/gtest.h>

namespace
{
    /** Counts what the plug-in tells the host: value changes and the starts of gestures. */
    struct HostNotifications : juce::AudioProcessorListener
    {
        int valueChanges = 0, gestures = 0;

        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override { ++valueChanges; }
        void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int) override { ++gestures; }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    };

    void dispatchFor (int milliseconds)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
    }
}

TEST (Vst3Editor, OpeningItInAStoppedProjectTellsTheHostOfNoChange)
{
    juce::MemoryBlock project;

    {
        auto original = HostedPlugin::loadVst3 (48000.0, 256);
        ASSERT_NE (original, nullptr);

        for (const auto& [name, value] : { std::pair { "Dist", 0.77f }, std::pair { "Mix", 0.6f },
                                           std::pair { "Circuit Type", 5.0f / 23.0f }, std::pair { "Noise Gate", 0.2f } })
            HostedPlugin::findParameter (*original, name)->setValue (value);

        original->getStateInformation (project);
    }

    auto plugin = HostedPlugin::loadVst3 (48000.0, 256);
    ASSERT_NE (plugin, nullptr);
    plugin->prepareToPlay (48000.0, 256);
    plugin->setStateInformation (project.getData(), static_cast<int> (project.getSize()));
    dispatchFor (200);

    HostNotifications notifications;
    plugin->addListener (&notifications);

    {
        juce::DocumentWindow window ("Ferrox Stomp", juce::Colours::black, 0);
        auto* editor = plugin->createEditorIfNeeded();
        ASSERT_NE (editor, nullptr);
        window.setContentOwned (editor, true);
        window.setVisible (true);
        dispatchFor (600);

        // As hosts do: tell the plug-in before its editor goes.
        plugin->editorBeingDeleted (editor);
        window.clearContentComponent();
    }

    plugin->removeListener (&notifications);
    EXPECT_EQ (notifications.valueChanges, 0);
    EXPECT_EQ (notifications.gestures, 0);
    EXPECT_NEAR (HostedPlugin::findParameter (*plugin, "Mix")->getValue(), 0.6f, 1.0e-6f) << "the project's value stands";
}
