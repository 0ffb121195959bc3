// The built LV2 bundle as an LV2 host sees it, loaded by its URI through JUCE's LV2 hosting.

#include "HostedPlugin.h"

#include <gtest/gtest.h>

#include <cmath>

TEST (Lv2Host, LoadsByItsUriAndProcessesFiniteAudio)
{
    auto plugin = HostedPlugin::loadLv2 (48000.0, 256);
    ASSERT_NE (plugin, nullptr);
    EXPECT_EQ (plugin->getName(), "Ferrox Stomp");

    int ours = 0;

    for (const char* name : { "Power", "Level", "Tone Low", "Tone Hi", "Dist", "Input Gain", "Output Gain", "Mix",
                              "HQ", "Noise Gate", "Circuit Type", "Bypass Distortion" })
        if (HostedPlugin::findParameter (*plugin, name) != nullptr)
            ++ours;

    EXPECT_EQ (ours, 12);

    plugin->prepareToPlay (48000.0, 256);
    juce::AudioBuffer<float> buffer (juce::jmax (plugin->getTotalNumInputChannels(), plugin->getTotalNumOutputChannels()), 256);
    juce::MidiBuffer midi;
    juce::Random random (3);

    for (int block = 0; block < 50; ++block)
    {
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            for (int n = 0; n < 256; ++n)
                buffer.setSample (ch, n, random.nextFloat() - 0.5f);

        plugin->processBlock (buffer, midi);

        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            for (int n = 0; n < 256; ++n)
                ASSERT_TRUE (std::isfinite (buffer.getSample (ch, n)));
    }

    plugin->releaseResources();
}
