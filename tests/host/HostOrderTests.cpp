// The orders in which real hosts create, prepare, restore, set and save a plug-in. Whatever the order, the value the
// host restored or set last is the one the built plug-in keeps: the host reads it back, the plug-in's own saved
// document holds it, a fresh instance restored from the saved state gets it, and the audio follows it.

#include "HostedPlugin.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 256;

    struct NamedValue
    {
        const char* name;
        float value;
    };

    /** A value for each of the twelve parameters that differs from its default (and from any INIT preset). */
    const NamedValue userValues[] = {
        { "Power", 0.0f },      { "Level", 0.8f },       { "Tone Low", 0.3f },    { "Tone Hi", 0.65f },
        { "Dist", 0.77f },      { "Input Gain", 0.25f }, { "Output Gain", 0.6f }, { "Mix", 0.4f },
        { "HQ", 1.0f },         { "Noise Gate", 0.2f },  { "Circuit Type", 7.0f / 23.0f },
        { "Bypass Distortion", 1.0f },
    };

    /** The attribute under which the plug-in's own document stores each parameter: the name without spaces. */
    juce::String attributeFor (const juce::String& name)
    {
        return name.removeCharacters (" ");
    }

    using Loader = std::function<std::unique_ptr<juce::AudioPluginInstance>()>;

    struct Format
    {
        Loader load;

        /** The host's state holds the plug-in's own document where the test can read it (VST3). */
        bool ownDocumentReadable;

        /** JUCE's LV2 hosting queues a value the host sets and hands it to the plug-in with the next run call, so
            a state saved before that call cannot hold it yet. */
        bool hostValuesArriveWithTheNextBlock;
    };

    /** Processes blocks of a noise that depends only on the seed and the block number, so two instances fed from
        the same seed hear the same signal. Returns the last block. */
    juce::AudioBuffer<float> processBlocks (juce::AudioPluginInstance& plugin, int numBlocks, juce::int64 seed)
    {
        juce::AudioBuffer<float> buffer (juce::jmax (2, plugin.getTotalNumInputChannels(),
                                                     plugin.getTotalNumOutputChannels()), blockSize);
        juce::MidiBuffer midi;
        juce::Random random (seed);

        for (int b = 0; b < numBlocks; ++b)
        {
            buffer.clear();

            for (int ch = 0; ch < 2; ++ch)
                for (int n = 0; n < blockSize; ++n)
                    buffer.setSample (ch, n, 0.4f * (random.nextFloat() * 2.0f - 1.0f));

            plugin.processBlock (buffer, midi);
        }

        return buffer;
    }

    void setUserValues (juce::AudioPluginInstance& plugin)
    {
        for (const auto& entry : userValues)
            if (auto* parameter = HostedPlugin::findParameter (plugin, entry.name))
                parameter->setValue (entry.value);
    }

    /** A state saved by an instance that got the user's values the safe way (a block processed before the
        change), as the host's project file holds it. */
    juce::MemoryBlock savedUserState (const Format& format)
    {
        juce::MemoryBlock state;

        if (auto plugin = format.load())
        {
            plugin->prepareToPlay (sampleRate, blockSize);
            processBlocks (*plugin, 1, 1);
            setUserValues (*plugin);
            processBlocks (*plugin, 2, 1);
            plugin->getStateInformation (state);
        }

        return state;
    }

    void restore (juce::AudioPluginInstance& plugin, const juce::MemoryBlock& state)
    {
        plugin.setStateInformation (state.getData(), static_cast<int> (state.getSize()));
    }

    /** What a host reads: every parameter holds the user's value. */
    void expectUserValues (juce::AudioPluginInstance& plugin, const juce::String& where)
    {
        for (const auto& entry : userValues)
        {
            auto* parameter = HostedPlugin::findParameter (plugin, entry.name);
            ASSERT_NE (parameter, nullptr) << entry.name;
            EXPECT_NEAR (parameter->getValue(), entry.value, 1.0e-5f) << entry.name << " read from " << where;
        }
    }

    /** The plug-in's own document inside a hosted VST3's state (JUCE's hosting keeps the component's bytes in an
        "IComponent" element; our document is at their start). */
    std::unique_ptr<juce::XmlElement> ownDocumentOfVst3 (juce::AudioPluginInstance& plugin)
    {
        juce::MemoryBlock hostState;
        plugin.getStateInformation (hostState);

        if (auto wrapper = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize()))
        {
            if (auto* component = wrapper->getChildByName ("IComponent"))
            {
                juce::MemoryBlock componentState;
                componentState.fromBase64Encoding (component->getAllSubText());
                return juce::AudioProcessor::getXmlFromBinary (componentState.getData(), (int) componentState.getSize());
            }
        }

        return nullptr;
    }

    void expectUserValuesInOwnDocument (juce::AudioPluginInstance& plugin)
    {
        const auto document = ownDocumentOfVst3 (plugin);
        ASSERT_NE (document, nullptr);

        for (const auto& entry : userValues)
        {
            const auto attribute = attributeFor (entry.name);
            ASSERT_TRUE (document->hasAttribute (attribute)) << attribute;

            // Circuit Type is stored as its circuit number, the others as their normalised values.
            if (attribute == "CircuitType")
                EXPECT_EQ (document->getIntAttribute (attribute), juce::roundToInt (entry.value * 23.0f));
            else
                EXPECT_NEAR (document->getDoubleAttribute (attribute), entry.value, 1.0e-5) << attribute;
        }

        EXPECT_NEAR (document->getDoubleAttribute ("isHQ"), 1.0, 1.0e-9);
    }

    /** The largest difference between two instances' outputs after both heard the same signal for a while. */
    float largestDifferenceAfterSameInput (juce::AudioPluginInstance& a, juce::AudioPluginInstance& b, juce::int64 seed)
    {
        // Half a second: smoothers, the gate and the circuits' filters forget how each instance got here.
        const int numBlocks = (int) (0.5 * sampleRate) / blockSize;
        const auto outA = processBlocks (a, numBlocks, seed);
        const auto outB = processBlocks (b, numBlocks, seed);

        float largest = 0.0f;

        for (int ch = 0; ch < 2; ++ch)
            for (int n = 0; n < blockSize; ++n)
                largest = juce::jmax (largest, std::abs (outA.getSample (ch, n) - outB.getSample (ch, n)));

        return largest;
    }

    /** The host's order of calls up to the point where it reads; returns the instance it then reads from. */
    struct HostOrder
    {
        const char* description;
        std::function<std::unique_ptr<juce::AudioPluginInstance> (const Format&, const juce::MemoryBlock& saved)> run;
    };

    const HostOrder hostOrders[] = {
        { "create, prepare, restore, process",
          [] (const Format& format, const juce::MemoryBlock& saved)
          {
              auto plugin = format.load();
              plugin->prepareToPlay (sampleRate, blockSize);
              restore (*plugin, saved);
              processBlocks (*plugin, 1, 2);
              return plugin;
          } },
        { "create, restore, prepare, process",
          [] (const Format& format, const juce::MemoryBlock& saved)
          {
              auto plugin = format.load();
              restore (*plugin, saved);
              plugin->prepareToPlay (sampleRate, blockSize);
              processBlocks (*plugin, 1, 2);
              return plugin;
          } },
        { "create, prepare, set, process without a block before the change",
          [] (const Format& format, const juce::MemoryBlock&)
          {
              auto plugin = format.load();
              plugin->prepareToPlay (sampleRate, blockSize);
              setUserValues (*plugin);
              processBlocks (*plugin, 1, 2);
              return plugin;
          } },
        { "create, prepare, process, set, save, then a new instance restores, prepares and processes",
          [] (const Format& format, const juce::MemoryBlock&)
          {
              auto first = format.load();
              first->prepareToPlay (sampleRate, blockSize);
              processBlocks (*first, 1, 2);
              setUserValues (*first);

              if (format.hostValuesArriveWithTheNextBlock)
                  processBlocks (*first, 1, 2);

              juce::MemoryBlock state;
              first->getStateInformation (state);

              auto second = format.load();
              restore (*second, state);
              second->prepareToPlay (sampleRate, blockSize);
              processBlocks (*second, 1, 2);
              return second;
          } },
    };

    /** Runs every host order against one format and checks every way the value can be read back. */
    void checkEveryHostOrder (const Format& format)
    {
        ASSERT_NE (format.load(), nullptr);
        const auto saved = savedUserState (format);
        ASSERT_GT (saved.getSize(), 0u);

        for (const auto& order : hostOrders)
        {
            SCOPED_TRACE (order.description);
            auto plugin = order.run (format, saved);
            ASSERT_NE (plugin, nullptr);
            processBlocks (*plugin, 2, 3);

            expectUserValues (*plugin, "the host's parameters");

            if (format.ownDocumentReadable)
                expectUserValuesInOwnDocument (*plugin);

            juce::MemoryBlock state;
            plugin->getStateInformation (state);
            auto fresh = format.load();
            ASSERT_NE (fresh, nullptr);
            restore (*fresh, state);
            fresh->prepareToPlay (sampleRate, blockSize);
            processBlocks (*fresh, 2, 4);
            expectUserValues (*fresh, "a fresh instance restored from the saved state");

            // The sound: the same as an instance that got the values the safe way. The user's values switch the
            // pedal off, so once with Power as saved and once more with the pedal switched on in both, where all
            // the other values shape the sound.
            auto reference = format.load();
            ASSERT_NE (reference, nullptr);
            reference->prepareToPlay (sampleRate, blockSize);
            processBlocks (*reference, 1, 5);
            setUserValues (*reference);

            EXPECT_LT (largestDifferenceAfterSameInput (*plugin, *reference, 6), 1.0e-4f) << "pedal as saved";

            for (auto* instance : { plugin.get(), reference.get() })
                HostedPlugin::findParameter (*instance, "Power")->setValue (1.0f);

            EXPECT_LT (largestDifferenceAfterSameInput (*plugin, *reference, 7), 1.0e-4f) << "pedal switched on";
        }
    }
}

TEST (HostOrder, Vst3KeepsTheValueTheHostRestoredOrSetLast)
{
    checkEveryHostOrder ({ [] { return HostedPlugin::loadVst3 (sampleRate, blockSize); }, true, false });
}

TEST (HostOrder, Lv2KeepsTheValueTheHostRestoredOrSetLast)
{
    checkEveryHostOrder ({ [] { return HostedPlugin::loadLv2 (sampleRate, blockSize); }, false, true });
}
