// The built LV2 bundle as an LV2 host sees it. JUCE's LV2 hosting finds plug-ins by URI in ~/.lv2 (the test
// binary runs with a temporary HOME), so the bundle is linked there first.

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <cmath>

TEST (Lv2Host, LoadsByItsUriAndProcessesFiniteAudio)
{
    const juce::File bundle (FERROX_LV2_BUNDLE);
    ASSERT_TRUE (bundle.isDirectory()) << bundle.getFullPathName();

    const auto lv2Folder = juce::File ("~/.lv2");
    lv2Folder.createDirectory();
    const auto link = lv2Folder.getChildFile (bundle.getFileName());
    link.deleteRecursively();
    ASSERT_TRUE (bundle.createSymbolicLink (link, true));

    juce::AudioPluginFormatManager formats;
    formats.addFormat (new juce::LV2PluginFormat());

    juce::OwnedArray<juce::PluginDescription> descriptions;
    formats.getFormat (0)->findAllTypesForFile (descriptions, FERROX_LV2_URI);
    ASSERT_EQ (descriptions.size(), 1) << "no LV2 plug-in with URI " << FERROX_LV2_URI;
    EXPECT_EQ (descriptions[0]->name, "Ferrox Stomp");

    juce::String error;
    auto plugin = formats.createPluginInstance (*descriptions[0], 48000.0, 256, error);
    ASSERT_NE (plugin, nullptr) << error;

    int ours = 0;

    for (const char* name : { "Power", "Level", "Tone Low", "Tone Hi", "Dist", "Input Gain", "Output Gain", "Mix",
                              "HQ", "Noise Gate", "Circuit Type", "Bypass Distortion" })
        for (auto* parameter : plugin->getParameters())
            if (parameter->getName (128) == name)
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
    plugin.reset();
    link.deleteFile();
}
