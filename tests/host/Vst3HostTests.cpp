// The built VST3 bundle as a host sees it: identity, parameters, layouts, programs, processing.

#include "HostedPlugin.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    struct ExpectedParameter
    {
        const char* name;
        float defaultValue;
    };

    const ExpectedParameter expectedParameters[] = {
        { "Power", 1.0f },  { "Level", 0.5f },      { "Tone Low", 0.5f },    { "Tone Hi", 0.5f },
        { "Dist", 0.5f },   { "Input Gain", 0.5f }, { "Output Gain", 0.5f }, { "Mix", 1.0f },
        { "HQ", 0.0f },     { "Noise Gate", 0.0f }, { "Circuit Type", 0.0f }, { "Bypass Distortion", 0.0f },
    };

    juce::AudioProcessor::BusesLayout makeLayout (juce::AudioChannelSet in, juce::AudioChannelSet out)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (in);
        layout.outputBuses.add (out);
        return layout;
    }
}

TEST (Vst3Host, IdentityAndProgramsMatchTheProduct)
{
    auto plugin = HostedPlugin::loadVst3();
    ASSERT_NE (plugin, nullptr);

    const auto description = plugin->getPluginDescription();
    EXPECT_EQ (description.name, "Ferrox Stomp");
    EXPECT_EQ (description.manufacturerName, "Quorvia");
    EXPECT_EQ (description.version, "2.2");
    EXPECT_TRUE (description.category.contains ("Distortion")) << description.category;
    EXPECT_FALSE (description.isInstrument);

    EXPECT_FALSE (plugin->acceptsMidi());
    EXPECT_FALSE (plugin->producesMidi());
    EXPECT_DOUBLE_EQ (plugin->getTailLengthSeconds(), 0.0);
    EXPECT_TRUE (plugin->hasEditor());

    // JUCE's VST3 host only lists programs published through a program-change parameter, which a single
    // program does not get; whatever it lists must carry a name.
    for (int i = 0; i < plugin->getNumPrograms(); ++i)
        EXPECT_EQ (plugin->getProgramName (i), "Default");

    plugin->setCurrentProgram (5);
    EXPECT_LE (plugin->getCurrentProgram(), 0);
}

TEST (Vst3Host, TwelveParametersWithNamesDefaultsAndTexts)
{
    auto plugin = HostedPlugin::loadVst3();
    ASSERT_NE (plugin, nullptr);

    // Our twelve come first; JUCE's VST3 wrapper appends its own host bypass parameter after them.
    const auto& parameters = plugin->getParameters();
    ASSERT_GE (parameters.size(), 12);
    ASSERT_LE (parameters.size(), 13);

    if (parameters.size() == 13)
    {
        EXPECT_TRUE (parameters[12]->getName (128).containsIgnoreCase ("bypass"));
    }

    for (int i = 0; i < 12; ++i)
    {
        SCOPED_TRACE (expectedParameters[i].name);
        EXPECT_EQ (parameters[i]->getName (128), expectedParameters[i].name);
        EXPECT_NEAR (parameters[i]->getDefaultValue(), expectedParameters[i].defaultValue, 1e-6f);
        EXPECT_NEAR (parameters[i]->getValue(), expectedParameters[i].defaultValue, 1e-6f);
        EXPECT_TRUE (parameters[i]->isAutomatable());
    }

    struct TextCase
    {
        const char* parameter;
        float value;
        const char* text;
    };

    const TextCase texts[] = {
        { "Power", 0.0f, "Off" },        { "Power", 0.0001f, "On" },        { "HQ", 1.0f, "On" },
        { "Bypass Distortion", 0.0f, "Off" }, { "Level", 0.25f, "25.0 %" },  { "Input Gain", 0.25f, "-12.0 dB" },
        { "Output Gain", 1.0f, "24.0 dB" }, { "Mix", 0.75f, "75.0 %" },     { "Noise Gate", 0.0f, "0.0 %" },
    };

    for (const auto& c : texts)
    {
        auto* parameter = HostedPlugin::findParameter (*plugin, c.parameter);
        ASSERT_NE (parameter, nullptr) << c.parameter;
        EXPECT_EQ (parameter->getText (c.value, 128), c.text) << c.parameter << " at " << c.value;
    }

    // Circuit Type names the active circuit whatever value is asked about.
    auto* circuit = HostedPlugin::findParameter (*plugin, "Circuit Type");
    ASSERT_NE (circuit, nullptr);
    EXPECT_EQ (circuit->getText (0.9f, 128), circuit->getText (0.1f, 128));

    auto* mix = HostedPlugin::findParameter (*plugin, "Mix");
    EXPECT_NEAR (mix->getValueForText ("75 %"), 0.75f, 1e-6f);
    auto* power = HostedPlugin::findParameter (*plugin, "Power");
    EXPECT_NEAR (power->getValueForText ("On"), 1.0f, 1e-6f);
    EXPECT_NEAR (power->getValueForText ("Off"), 0.0f, 1e-6f);
    auto* gain = HostedPlugin::findParameter (*plugin, "Input Gain");
    EXPECT_NEAR (gain->getValueForText ("-6.5 dB"), (24.0f - 6.5f) / 48.0f, 1e-6f);
}

TEST (Vst3Host, AcceptsOnlyMatchingMonoOrStereoLayouts)
{
    auto plugin = HostedPlugin::loadVst3();
    ASSERT_NE (plugin, nullptr);

    using Set = juce::AudioChannelSet;
    EXPECT_TRUE (plugin->checkBusesLayoutSupported (makeLayout (Set::mono(), Set::mono())));
    EXPECT_TRUE (plugin->checkBusesLayoutSupported (makeLayout (Set::stereo(), Set::stereo())));
    EXPECT_FALSE (plugin->checkBusesLayoutSupported (makeLayout (Set::mono(), Set::stereo())));
    EXPECT_FALSE (plugin->checkBusesLayoutSupported (makeLayout (Set::stereo(), Set::mono())));
    EXPECT_FALSE (plugin->checkBusesLayoutSupported (makeLayout (Set::createLCR(), Set::createLCR())));
    EXPECT_FALSE (plugin->checkBusesLayoutSupported (makeLayout (Set::quadraphonic(), Set::quadraphonic())));

    EXPECT_TRUE (plugin->setBusesLayout (makeLayout (Set::mono(), Set::mono())));
    EXPECT_EQ (plugin->getTotalNumInputChannels(), 1);
    EXPECT_EQ (plugin->getTotalNumOutputChannels(), 1);
}

TEST (Vst3Host, EveryBlockSizeAndRateGivesFiniteOutputAndNoLatencyWithoutHQ)
{
    auto plugin = HostedPlugin::loadVst3();
    ASSERT_NE (plugin, nullptr);

    const double rates[] = { 22050.0, 44100.0, 48000.0, 96000.0, 192000.0 };
    const int blockSizes[] = { 1, 7, 64, 512, 8192 };
    juce::Random random (42);
    juce::MidiBuffer midi;

    for (double rate : rates)
    {
        for (int blockSize : blockSizes)
        {
            SCOPED_TRACE (juce::String (rate) + " Hz, block " + juce::String (blockSize));
            plugin->releaseResources();
            plugin->prepareToPlay (rate, blockSize);

            juce::AudioBuffer<float> buffer (2, blockSize);
            const int numBlocks = juce::jmax (4, 16384 / blockSize);

            for (int b = 0; b < numBlocks; ++b)
            {
                for (int ch = 0; ch < 2; ++ch)
                    for (int n = 0; n < blockSize; ++n)
                        buffer.setSample (ch, n, random.nextFloat() * 2.0f - 1.0f);

                plugin->processBlock (buffer, midi);

                for (int ch = 0; ch < 2; ++ch)
                    for (int n = 0; n < blockSize; ++n)
                        ASSERT_TRUE (std::isfinite (buffer.getSample (ch, n)));
            }

            EXPECT_EQ (plugin->getLatencySamples(), 0);
        }
    }
}
