// Damaged, truncated and random host state through JUCE's VST3 hosting: the built plug-in never takes the host
// down, keeps processing finite audio, and still restores a good state afterwards.

#include "../host/HostedPlugin.h"
#include "HostStateBlobs.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <thread>

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 256;

    /** The text JUCE's VST3 wrapper puts at the very end of every state it writes. */
    const char trailerMagic[] = "JUCEPrivateData";
    constexpr size_t trailerMagicSize = sizeof (trailerMagic) - 1;

    struct NamedValue
    {
        const char* name;
        float value;
    };

    /** Values that differ from every default, so a restore is visible. */
    const NamedValue savedValues[] = {
        { "Level", 0.2f }, { "Tone Low", 0.3f }, { "Dist", 0.9f }, { "Mix", 0.6f }, { "Noise Gate", 0.4f },
    };

    void processBlocks (juce::AudioPluginInstance& plugin, int numBlocks, float amplitude = 0.5f)
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;

        for (int b = 0; b < numBlocks; ++b)
        {
            for (int ch = 0; ch < 2; ++ch)
                for (int n = 0; n < blockSize; ++n)
                    buffer.setSample (ch, n, amplitude * std::sin (0.05f * (float) (b * blockSize + n)));

            plugin.processBlock (buffer, midi);

            for (int ch = 0; ch < 2; ++ch)
                for (int n = 0; n < blockSize; ++n)
                    ASSERT_TRUE (std::isfinite (buffer.getSample (ch, n))) << "block " << b;
        }
    }

    /** Processes a couple of blocks, then lets JUCE's hosting hand every queued value to the edit controller
        (its getStateInformation flushes that queue), so no stale value reaches the plug-in afterwards. */
    void settle (juce::AudioPluginInstance& plugin)
    {
        processBlocks (plugin, 2);
        juce::MemoryBlock flushed;
        plugin.getStateInformation (flushed);
    }

    void setValues (juce::AudioPluginInstance& plugin, bool saved)
    {
        for (const auto& entry : savedValues)
            if (auto* parameter = HostedPlugin::findParameter (plugin, entry.name))
                parameter->setValue (saved ? entry.value : parameter->getDefaultValue());

        settle (plugin);
    }

    bool holdsSavedValues (juce::AudioPluginInstance& plugin)
    {
        for (const auto& entry : savedValues)
        {
            auto* parameter = HostedPlugin::findParameter (plugin, entry.name);

            if (parameter == nullptr || std::abs (parameter->getValue() - entry.value) > 1.0e-4f)
                return false;
        }

        return true;
    }

    /** A hosted, prepared instance and the component state it wrote with the saved values. */
    struct HostedWithSavedState
    {
        HostedWithSavedState()
        {
            plugin = HostedPlugin::loadVst3 (sampleRate, blockSize);

            if (plugin == nullptr)
                return;

            // A couple of blocks first, as a host runs an instance before the user changes anything.
            plugin->prepareToPlay (sampleRate, blockSize);
            settle (*plugin);
            setValues (*plugin, true);
            saved = HostStateBlobs::componentStateOf (*plugin);
            setValues (*plugin, false);
        }

        /** Restores the damaged bytes, checks that processing goes on, then that a good state still restores. */
        void survives (const juce::MemoryBlock& damaged, const juce::String& what)
        {
            SCOPED_TRACE (what.toStdString());
            HostStateBlobs::restoreComponentState (*plugin, damaged);
            processBlocks (*plugin, 2);

            for (auto* parameter : plugin->getParameters())
            {
                const auto value = parameter->getValue();
                ASSERT_TRUE (value >= 0.0f && value <= 1.0f) << parameter->getName (64) << " = " << value;
            }
        }

        std::unique_ptr<juce::AudioPluginInstance> plugin;
        juce::MemoryBlock saved;
    };

    juce::MemoryBlock withSizeField (const juce::MemoryBlock& state, juce::uint64 sizeField)
    {
        auto damaged = state;
        const auto offset = damaged.getSize() - trailerMagicSize - sizeof (juce::uint64);
        const auto littleEndian = juce::ByteOrder::swapIfBigEndian (sizeField);
        damaged.copyFrom (&littleEndian, (int) offset, sizeof (littleEndian));
        return damaged;
    }
}

TEST (CorruptedHostState, SavedStateEndsWithTheWrappersTrailer)
{
    HostedWithSavedState hosted;
    ASSERT_NE (hosted.plugin, nullptr);
    ASSERT_GT (hosted.saved.getSize(), trailerMagicSize + 16);

    // The damage below targets this layout; if a JUCE update changes it, these tests must be revisited.
    const auto* bytes = static_cast<const char*> (hosted.saved.getData());
    EXPECT_EQ (std::memcmp (bytes + hosted.saved.getSize() - trailerMagicSize, trailerMagic, trailerMagicSize), 0);

    HostStateBlobs::restoreComponentState (*hosted.plugin, hosted.saved);
    EXPECT_TRUE (holdsSavedValues (*hosted.plugin));
}

TEST (CorruptedHostState, TrailerSizeFieldPointingOutsideTheBlobStillRestoresOurDocument)
{
    HostedWithSavedState hosted;
    ASSERT_NE (hosted.plugin, nullptr);

    const auto blobSize = (juce::uint64) hosted.saved.getSize();
    const juce::uint64 sizeFields[] = {
        blobSize - trailerMagicSize - 15, // one byte more than fits in front of the trailer
        blobSize,
        blobSize * 1000,
        0x7fffffffULL,
        0x80000000ULL,
        0xffffffffULL,
        0x0000000100000000ULL,
        0x7fffffffffffffffULL,
        0xffffffffffffffffULL,
    };

    for (auto sizeField : sizeFields)
    {
        hosted.survives (withSizeField (hosted.saved, sizeField), "size field " + juce::String ((juce::int64) sizeField));

        // The trailer is ignored and the whole blob reaches our reader, which knows its document's length.
        EXPECT_TRUE (holdsSavedValues (*hosted.plugin)) << "size field " << sizeField;
        setValues (*hosted.plugin, false);
    }
}

TEST (CorruptedHostState, EveryByteOfTheTailFlippedOrTruncatedIsSurvived)
{
    HostedWithSavedState hosted;
    ASSERT_NE (hosted.plugin, nullptr);

    const auto size = (int) hosted.saved.getSize();
    const auto tailStart = juce::jmax (0, size - 64);
    const juce::uint8 flips[] = { 0xff, 0x80, 0x01, 0x7f };

    for (int position = tailStart; position < size; ++position)
    {
        for (auto flip : flips)
        {
            auto damaged = hosted.saved;
            static_cast<juce::uint8*> (damaged.getData())[position] ^= flip;
            hosted.survives (damaged, "byte " + juce::String (position) + " ^ " + juce::String (flip));
        }
    }

    for (int length = 0; length < size; ++length)
    {
        juce::MemoryBlock truncated (hosted.saved.getData(), (size_t) length);
        hosted.survives (truncated, "first " + juce::String (length) + " bytes");
    }

    // The document's own bytes damaged anywhere, a few at a time.
    juce::Random random (8);

    for (int attempt = 0; attempt < 300; ++attempt)
    {
        auto damaged = hosted.saved;

        for (int k = 0; k < 1 + attempt % 4; ++k)
            static_cast<juce::uint8*> (damaged.getData())[random.nextInt (size)] = (juce::uint8) random.nextInt (256);

        hosted.survives (damaged, "random damage " + juce::String (attempt));
    }

    HostStateBlobs::restoreComponentState (*hosted.plugin, hosted.saved);
    EXPECT_TRUE (holdsSavedValues (*hosted.plugin));
}

TEST (CorruptedHostState, RandomBlobsAndGarbageDocumentsAreSurvived)
{
    HostedWithSavedState hosted;
    ASSERT_NE (hosted.plugin, nullptr);

    juce::Random random (1234);

    for (int attempt = 0; attempt < 200; ++attempt)
    {
        juce::MemoryBlock blob ((size_t) random.nextInt (4096));
        random.fillBitsRandomly (blob.getData(), blob.getSize());

        // Half of them end like a JUCE state, with a random size field in front of the magic.
        if (attempt % 2 == 1)
        {
            blob.append (trailerMagic, trailerMagicSize);
            blob = withSizeField (blob, (juce::uint64) random.nextInt64());
        }

        hosted.survives (blob, "random blob " + juce::String (attempt));
    }

    const char* garbageDocuments[] = {
        "",
        "<",
        "<Ferrox_Preset",
        "<Ferrox_Preset Level=\"nan\" Dist=\"inf\" Mix=\"-1e300\" CircuitType=\"99999999999\"/>",
        "<Ferrox_Preset Power=\"\xff\xfe\" presetName=\"\xc3\"/>",
        "<?xml version=\"1.0\"?><OtherPlugin a=\"1\"/>",
        "<Ferrox_Preset><Ferrox_Preset><Ferrox_Preset/></Ferrox_Preset></Ferrox_Preset>",
        "not xml at all",
    };

    for (auto* text : garbageDocuments)
    {
        // Our own blob format around garbage text: magic, length, text, then the wrapper's usual trailer.
        juce::MemoryOutputStream blob;
        blob.writeInt (0x21324356);
        blob.writeInt ((int) std::strlen (text) + 1);
        blob.write (text, std::strlen (text) + 1);
        blob.writeInt64 (0);
        blob.writeInt64 (0);
        blob.write (trailerMagic, trailerMagicSize);
        hosted.survives (blob.getMemoryBlock(), juce::String ("document ") + juce::String::fromUTF8 (text).quoted());
    }

    HostStateBlobs::restoreComponentState (*hosted.plugin, hosted.saved);
    EXPECT_TRUE (holdsSavedValues (*hosted.plugin));
}

TEST (CorruptedHostState, ForgedPrivateDataCountsAreIgnoredQuickly)
{
    // The wrapper's private data is a serialised tree: type, property count, properties (name, then a value that
    // starts with its own length), child count, children. Counts forged far beyond the bytes that follow used to
    // make JUCE's reader loop for half a minute, reserve gigabytes or crash; such data must be ignored as a whole,
    // so the "Bypass" it carries first is not applied, while well-formed data is still read.
    HostedWithSavedState hosted;
    ASSERT_NE (hosted.plugin, nullptr);

    auto* bypass = hosted.plugin->getBypassParameter();
    ASSERT_NE (bypass, nullptr);

    const auto* bytes = static_cast<const char*> (hosted.saved.getData());
    const auto size = hosted.saved.getSize();
    juce::uint64 privateSize = 0;
    std::memcpy (&privateSize, bytes + size - trailerMagicSize - sizeof (juce::uint64), sizeof (privateSize));
    privateSize = juce::ByteOrder::swapIfBigEndian (privateSize);
    ASSERT_LT (privateSize + trailerMagicSize + 16, size);
    const auto documentSize = size - trailerMagicSize - 16 - (size_t) privateSize;

    enum class Forged { nothing, propertyCount, childCount, arrayCount, binaryLength, nesting };

    const auto stateWith = [&] (Forged forged)
    {
        constexpr int huge = 1000000000;

        juce::MemoryOutputStream tree;
        tree.writeString ("JUCEPrivateData");
        tree.writeCompressedInt (forged == Forged::propertyCount ? huge : (forged == Forged::nothing ? 1 : 2));
        tree.writeString ("Bypass");
        juce::var (true).writeToStream (tree);

        if (forged == Forged::arrayCount || forged == Forged::binaryLength)
        {
            tree.writeString ("Extra");

            if (forged == Forged::arrayCount)
            {
                tree.writeCompressedInt (2);
                tree.writeByte (7);   // array marker
                tree.writeCompressedInt (huge);
            }
            else
            {
                tree.writeCompressedInt (0x7fffffff);
                tree.writeByte (8);   // binary marker
            }
        }
        else if (forged != Forged::nothing && forged != Forged::propertyCount)
        {
            tree.writeString ("Extra");
            juce::var (1).writeToStream (tree);
        }

        const int depth = forged == Forged::nesting ? 5000 : 1;

        for (int level = 0; level < depth; ++level)
        {
            tree.writeCompressedInt (forged == Forged::childCount ? huge : (forged == Forged::nesting ? 1 : 0));

            if (forged == Forged::nesting)
            {
                tree.writeString ("X");
                tree.writeCompressedInt (0);
            }
        }

        if (forged == Forged::childCount)
            for (int child = 0; child < 3; ++child)
            {
                tree.writeString ("X");
                tree.writeCompressedInt (0);
                tree.writeCompressedInt (0);
            }

        juce::MemoryOutputStream blob;
        blob.write (bytes, documentSize);
        blob.writeInt64 (0);
        blob.write (tree.getData(), tree.getDataSize());
        blob.writeInt64 ((juce::int64) tree.getDataSize());
        blob.write (trailerMagic, trailerMagicSize);
        return blob.getMemoryBlock();
    };

    const std::pair<Forged, const char*> cases[] = {
        { Forged::propertyCount, "property count" }, { Forged::childCount, "child count" },
        { Forged::arrayCount, "array count" },       { Forged::binaryLength, "binary length" },
        { Forged::nesting, "nesting 5000 deep" },
    };

    for (const auto& [forged, what] : cases)
    {
        hosted.survives (stateWith (forged), what);
        settle (*hosted.plugin);
        EXPECT_LT (bypass->getValue(), 0.5f) << what;
        EXPECT_TRUE (holdsSavedValues (*hosted.plugin)) << what;
        setValues (*hosted.plugin, false);
    }

    // The same layout without forged counts is read: the wrapper's bypass comes back on.
    hosted.survives (stateWith (Forged::nothing), "well-formed");
    settle (*hosted.plugin);
    EXPECT_GT (bypass->getValue(), 0.5f);
}

TEST (CorruptedHostState, HostileBlobsWhileTheAudioThreadProcesses)
{
    HostedWithSavedState hosted;
    ASSERT_NE (hosted.plugin, nullptr);

    std::atomic<bool> running { true };
    std::atomic<bool> allFinite { true };
    std::atomic<int> blocksProcessed { 0 };

    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        juce::Random noise (5);

        while (running)
        {
            for (int ch = 0; ch < 2; ++ch)
                for (int n = 0; n < blockSize; ++n)
                    buffer.setSample (ch, n, noise.nextFloat() * 2.0f - 1.0f);

            hosted.plugin->processBlock (buffer, midi);

            for (int ch = 0; ch < 2; ++ch)
                for (int n = 0; n < blockSize; ++n)
                    if (! std::isfinite (buffer.getSample (ch, n)))
                        allFinite = false;

            ++blocksProcessed;
        }
    });

    juce::Random random (77);
    const auto size = (int) hosted.saved.getSize();

    for (int attempt = 0; attempt < 400; ++attempt)
    {
        auto damaged = hosted.saved;

        if (attempt % 3 == 0)
            damaged.setSize ((size_t) random.nextInt (size));
        else
            static_cast<juce::uint8*> (damaged.getData())[size - 1 - random.nextInt (juce::jmin (size, 40))] ^=
                (juce::uint8) (1 + random.nextInt (255));

        HostStateBlobs::restoreComponentState (*hosted.plugin, damaged);

        if (attempt % 10 == 0)
            HostStateBlobs::restoreComponentState (*hosted.plugin, hosted.saved);
    }

    running = false;
    audio.join();

    EXPECT_TRUE (allFinite);
    EXPECT_GT (blocksProcessed.load(), 0);
}
