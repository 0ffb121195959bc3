// A host saves the built VST3's state and restores it into a fresh instance, as a DAW does with a project.

#include "HostedPlugin.h"

#include <gtest/gtest.h>

TEST (Vst3Host, SavedStateRestoresEveryParameterInAFreshInstance)
{
    auto original = HostedPlugin::loadVst3();
    ASSERT_NE (original, nullptr);
    original->prepareToPlay (44100.0, 256);

    const std::pair<const char*, float> values[] = {
        { "Power", 0.0f },       { "Level", 0.8f },       { "Tone Low", 0.3f }, { "Tone Hi", 0.6f },
        { "Dist", 0.9f },        { "Input Gain", 0.25f }, { "Output Gain", 0.7f }, { "Mix", 0.4f },
        { "HQ", 1.0f },          { "Noise Gate", 0.2f },  { "Circuit Type", 7.0f / 23.0f },
        { "Bypass Distortion", 1.0f },
    };

    for (const auto& [name, value] : values)
    {
        auto* parameter = HostedPlugin::findParameter (*original, name);
        ASSERT_NE (parameter, nullptr) << name;
        parameter->setValueNotifyingHost (value);
    }

    juce::MemoryBlock state;
    original->getStateInformation (state);
    ASSERT_GT (state.getSize(), 0u);

    auto restored = HostedPlugin::loadVst3();
    ASSERT_NE (restored, nullptr);
    restored->setStateInformation (state.getData(), static_cast<int> (state.getSize()));
    restored->prepareToPlay (44100.0, 256);

    for (const auto& [name, value] : values)
    {
        auto* parameter = HostedPlugin::findParameter (*restored, name);
        ASSERT_NE (parameter, nullptr) << name;
        EXPECT_NEAR (parameter->getValue(), value, 1.0e-6f) << name;
    }

    // After a block, the restored instance runs the restored circuit (its text names the active circuit).
    juce::AudioBuffer<float> buffer (2, 256);
    buffer.clear();
    juce::MidiBuffer midi;
    restored->processBlock (buffer, midi);
    EXPECT_EQ (HostedPlugin::findParameter (*restored, "Circuit Type")->getCurrentValueAsText(), "FX56");
}
