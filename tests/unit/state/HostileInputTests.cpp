// Damaged and hostile host blobs, preset files and settings files: never a crash or a hang, and the current
// state stays unless a complete document arrived.

#include "StateTestSupport.h"

#include "state/DocumentReading.h"
#include "state/KT_PluginSettings.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace StateTestSupport;

namespace
{
    // Shorthand for juce::String::repeatedString, which builds the large nesting and attribute
    // texts below.
    juce::String repeated (const juce::String& text, int times)
    {
        return juce::String::repeatedString (text, times);
    }

    /** Documents that must never be applied, whichever reader gets them. */
    std::vector<std::pair<juce::String, juce::String>> hostileDocuments()
    {
        // Each entry pairs a label for failure messages with the text. The nesting cases go 100000
        // and 300000 levels deep, the expansion case would grow by a factor of ten at each entity
        // level, and the oversized attribute alone already holds maximumDocumentBytes characters,
        // so the whole document is larger than that limit.
        return {
            { "empty", "" },
            { "white space", "   \r\n\t " },
            { "declaration only", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" },
            { "unterminated tag", "<Ferrox_Preset Level=\"0.9\"" },
            { "unterminated attribute", "<Ferrox_Preset Level=\"0.9/>" },
            { "unclosed child", "<Ferrox_Preset Level=\"0.9\"><a>" },
            { "deep nesting", "<Ferrox_Preset Level=\"0.9\">" + repeated ("<a>", 100000) + repeated ("</a>", 100000)
                                  + "</Ferrox_Preset>" },
            { "deep unclosed nesting", repeated ("<a>", 300000) },
            { "recursive entity",
              "<!DOCTYPE Ferrox_Preset [<!ENTITY e \"&e;&e;\">]><Ferrox_Preset Level=\"0.9\" presetName=\"&e;\"/>" },
            { "entity expansion",
              "<!DOCTYPE Ferrox_Preset [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
              "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">]>"
              "<Ferrox_Preset Level=\"0.9\" presetName=\"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\"/>" },
            { "instruction inside the root", "<Ferrox_Preset Level=\"0.9\"><?x?>text</Ferrox_Preset>" },
            // JUCE takes everything up to the next ';' as a reference, here the closing quote too, and then
            // loops for ever on the instruction it finds in the text.
            { "reference swallowing a quote",
              "<Ferrox_Preset Level=\"0.9\" presetName=\"a&b\" x=\"y;\"><?p?>text</Ferrox_Preset>" },
            { "character number out of range", "<Ferrox_Preset Level=\"0.9\" presetName=\"&#99999999999;\"/>" },
            { "character number too large", "<Ferrox_Preset Level=\"0.9\" presetName=\"&#x110000;\"/>" },
            { "bare ampersand", "<Ferrox_Preset Level=\"0.9\" presetName=\"a & b\"/>" },
            { "markup inside a tag", "<Ferrox_Preset <?p?> Level=\"0.9\"/>" },
            { "CDATA", "<Ferrox_Preset Level=\"0.9\"><![CDATA[x]]></Ferrox_Preset>" },
            { "external entity",
              "<!DOCTYPE Ferrox_Preset SYSTEM \"/etc/passwd\"><Ferrox_Preset Level=\"0.9\" presetName=\"&x;\"/>" },
            { "oversized attribute",
              "<Ferrox_Preset Level=\"0.9\" presetName=\"" + repeated ("x", DocumentReading::maximumDocumentBytes) + "\"/>" },
        };
    }

    /** Complete documents with odd texts that JUCE's parser passes over; applying them is fine, crashing is not. */
    std::vector<juce::String> oddButCompleteDocuments()
    {
        // The third text repeats Level with 0.2 first; the tests that use it expect the first
        // value to win. The fourth has no Level at all, and the last one has 255 empty children.
        return {
            "<Ferrox_Preset Level=\"0.9\" presetName=\"&#x10FFFF;&#0;&#xD800;&#1114111;\"/>",
            "<Ferrox_Preset Level=\"0.9\" presetName=\"&nothing;&AMP;&lt;\">&amp;&#65;</Ferrox_Preset>",
            "<Ferrox_Preset Level=\"0.2\" Level=\"0.9\" Level=\"nan\"/>",
            "<Ferrox_Preset presetName=\"" + repeated ("long name ", 50000) + "\"/>",
            "<Ferrox_Preset " + repeated ("a=\"1\" ", 20000) + "Level=\"0.9\"/>",
            "<Ferrox_Preset Level=\"0.9\">" + repeated ("<x/>", 255) + "</Ferrox_Preset>",
        };
    }

    /** Random bytes, some of them starting like a document so that the parser gets further. */
    std::vector<juce::MemoryBlock> randomInputs (int count, juce::int64 seed)
    {
        // A fixed seed gives the same inputs on every run, so a failing input can be reproduced.
        juce::Random random (seed);
        std::vector<juce::MemoryBlock> inputs;
        const juce::String prefix ("<Ferrox_Preset ");

        for (int i = 0; i < count; ++i)
        {
            juce::MemoryBlock block;

            // Every even-numbered input starts with the real root tag, so the parser gets past the
            // first character.
            if (i % 2 == 0)
                block.append (prefix.toRawUTF8(), prefix.getNumBytesAsUTF8());

            // Between 0 and 599 random bytes follow.
            const auto length = (size_t) random.nextInt (600);
            const auto start = block.getSize();
            block.setSize (start + length);

            for (size_t n = 0; n < length; ++n)
                block[start + n] = (char) random.nextInt (256);

            inputs.push_back (block);
        }

        return inputs;
    }

    // Every parameter must hold a finite normalised value in [0, 1] whatever the readers were fed;
    // context names the input in failure messages.
    void expectParametersValid (FerroxAudioProcessor& processor, const juce::String& context)
    {
        for (auto* parameter : processor.getParameters())
        {
            const auto value = parameter->getValue();
            EXPECT_TRUE (std::isfinite (value) && value >= 0.0f && value <= 1.0f)
                << context << ": " << parameter->getName (100) << " = " << value;
        }
    }
}

TEST (StateHostileInput, HostileDocumentsInABlobOrAFileAreIgnored)
{
    TemporaryHome home;
    TemporaryFolder folder;
    FerroxAudioProcessor processor;
    setDistinctiveValues (processor);
    processor.presetName = "Kept";
    const auto before = parameterValues (processor);

    // Each text is tried both as host state and as a preset file before the state is compared, so
    // either path changing a parameter or the name fails the case.
    for (const auto& [name, text] : hostileDocuments())
    {
        restoreFromText (processor, text);
        processor.loadPresetFile (folder.write ("Hostile.aup", text).getFullPathName());

        EXPECT_EQ (parameterValues (processor), before) << name;
        EXPECT_EQ (processor.presetName, "Kept") << name;
    }
}

TEST (StateHostileInput, OddButCompleteDocumentsAreReadSafely)
{
    TemporaryHome home;
    TemporaryFolder folder;
    FerroxAudioProcessor processor;

    for (const auto& text : oddButCompleteDocuments())
    {
        restoreFromText (processor, text);
        expectParametersValid (processor, text.substring (0, 60));
        // Expected Level: 0.2 when the duplicate-attribute text is read (its first value wins),
        // 0.9 for any other text naming Level, else 0.5. The text without Level follows one that
        // left 0.2, so 0.5 there shows that a missing attribute does not keep the earlier value.
        EXPECT_FLOAT_EQ (processor.level->getValue(), text.contains ("Level=\"0.2\"") ? 0.2f
                                                      : text.contains ("Level") ? 0.9f : 0.5f) << text.substring (0, 60);

        // Resetting to 0.5 before the file load means the file path has to set the value itself
        // for the same expectation to hold.
        processor.level->setValueNotifyingHost (0.5f);
        processor.loadPresetFile (folder.write ("Odd.aup", text).getFullPathName());
        EXPECT_FLOAT_EQ (processor.level->getValue(), text.contains ("Level=\"0.2\"") ? 0.2f
                                                      : text.contains ("Level") ? 0.9f : 0.5f) << text.substring (0, 60);
    }
}

TEST (StateHostileInput, EveryTruncationOfARealBlobLeavesTheStateOldOrWhole)
{
    TemporaryHome home;
    FerroxAudioProcessor source;
    setDistinctiveValues (source);
    source.presetName = "Whole";
    juce::MemoryBlock blob;
    source.getStateInformation (blob);

    FerroxAudioProcessor processor;
    const auto original = parameterValues (processor);

    // Every length from zero to the whole blob is tried, both ends included.
    for (size_t length = 0; length <= blob.getSize(); ++length)
    {
        processor.setStateInformation (blob.getData(), (int) length);
        const auto now = parameterValues (processor);
        // The name is set only by the source, so it tells whether this length was applied.
        const bool isWhole = processor.presetName == "Whole";

        // An applied blob must give the source's values exactly; any other length must leave the
        // fresh processor's values.
        EXPECT_EQ (now, isWhole ? parameterValues (source) : original) << length;

        if (isWhole)
        {
            // Only a blob holding the complete document (at most its trailing zero missing) may be applied.
            EXPECT_GE (length, blob.getSize() - 1);
            // Parameters go back to their defaults and the name is cleared, so a later applied
            // length is detected again and later lengths are again compared with the fresh
            // processor's values.
            for (auto* parameter : processor.getParameters())
                parameter->setValueNotifyingHost (parameter->getDefaultValue());
            processor.presetName.clear();
        }
    }
}

TEST (StateHostileInput, DamagedWrappersAndRandomBytesAreIgnored)
{
    TemporaryHome home;
    TemporaryFolder folder;
    FerroxAudioProcessor processor;
    setDistinctiveValues (processor);
    const auto before = parameterValues (processor);

    std::vector<juce::MemoryBlock> blobs;
    const juce::String document ("<Ferrox_Preset Level=\"0.9\"/>");

    // Builds a blob of a magic number, a declared length and a payload, each integer written by
    // MemoryOutputStream::writeInt, which writes four bytes little-endian.
    auto withHeader = [] (juce::uint32 magic, juce::int32 declaredLength, const juce::MemoryBlock& text)
    {
        juce::MemoryBlock blob;
        juce::MemoryOutputStream out (blob, false);
        out.writeInt ((int) magic);
        out.writeInt (declaredLength);
        out.write (text.getData(), text.getSize());
        out.flush();
        return blob;
    };

    auto bytesOf = [] (const juce::String& text) { return juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8()); };

    // The other wrappers use 0x21324356, as do the random payloads wrapped further down; only this
    // one differs.
    blobs.push_back (withHeader (0x21324357, 27, bytesOf (document)));                 // wrong magic number
    blobs.push_back (withHeader (0x21324356, 0, bytesOf (document)));                  // zero length
    blobs.push_back (withHeader (0x21324356, -5, bytesOf (document)));                 // negative length
    blobs.push_back (withHeader (0x21324356, 12, bytesOf (document)));                 // length cuts the document
    blobs.push_back (withHeader (0x21324356, 0x7fffffff, bytesOf ("<Ferrox_Pre")));    // length far past the blob
    blobs.push_back (withHeader (0x21324356, 3, juce::MemoryBlock ("\xf0\x9f\x98", 3)));  // ends inside a character

    // 400 random inputs, each tried raw and again behind a header whose declared length matches
    // it: 800 blobs besides the six above.
    for (const auto& random : randomInputs (400, 4))
    {
        blobs.push_back (random);
        blobs.push_back (withHeader (0x21324356, (juce::int32) random.getSize(), random));
    }

    for (size_t i = 0; i < blobs.size(); ++i)
    {
        const auto& blob = blobs[i];
        // Each blob is fed to both readers: as host state and, through a file, as a preset.
        processor.setStateInformation (blob.getData(), (int) blob.getSize());

        const auto file = folder.getChild ("Random.aup");
        file.replaceWithData (blob.getData(), blob.getSize());
        processor.loadPresetFile (file.getFullPathName());

        expectParametersValid (processor, "input " + juce::String ((int) i));
    }

    // None of those is a complete document of ours with a Level attribute.
    EXPECT_FLOAT_EQ (processor.level->getValue(), before[1]);
}

TEST (StateHostileInput, HostileSettingsFilesLeaveTheDefaultsAndTheFileUntouched)
{
    TemporaryHome home;
    KT_PluginSettings reference;
    // The settings file lives at the default path, which TemporaryHome keeps inside the temporary
    // folder for this test.
    const auto settingsFile = juce::File (reference.defaultSettingsPath).getChildFile (reference.settingsFileName);

    for (const auto& [name, text] : hostileDocuments())
    {
        settingsFile.getParentDirectory().createDirectory();
        settingsFile.replaceWithText (text);
        // The size is captured so the check below can tell whether loading rewrote or removed the
        // damaged file.
        const auto size = settingsFile.getSize();

        KT_PluginSettings settings;
        settings.loadSettings();

        EXPECT_EQ (settings.presetsPath, reference.defaultPresetsPath) << name;
        // 960 is the width a fresh settings object keeps when nothing is read.
        EXPECT_EQ (settings.savedWidth, 960) << name;
        EXPECT_FALSE (settings.guiSizeSaved) << name;
        EXPECT_TRUE (settings.customSettings.empty()) << name;
        EXPECT_TRUE (settingsFile.existsAsFile() && settingsFile.getSize() == size) << name;
    }
}

TEST (StateHostileInput, HugeOrDuplicatedAttributesInSettingsAreReadSafely)
{
    TemporaryHome home;
    KT_PluginSettings reference;
    const auto settingsFile = juce::File (reference.defaultSettingsPath).getChildFile (reference.settingsFileName);
    settingsFile.getParentDirectory().createDirectory();

    juce::String custom;
    // 5000 attributes named c0 to c4999 with values i + 0.5, e.g. c4999="4999.5".
    for (int i = 0; i < 5000; ++i)
        custom << " c" << i << "=\"" << i << ".5\"";

    // Both size attributes overflow int in opposite directions, guiSizeSaved is duplicated, the
    // path is relative, and a second CUSTOM_SETTINGS element follows the huge one.
    settingsFile.replaceWithText ("<QUOPLG_1665682738_Plugin_Settings pluginName=\"Ferrox Stomp\" settingsVersion=\"3\""
                                  " savedWidth=\"99999999999999999999\" savedHeight=\"-99999999999999999999\""
                                  " guiSizeSaved=\"1\" guiSizeSaved=\"0\" presetsPath=\"relative/folder\">"
                                  "<CUSTOM_SETTINGS" + custom + "/><CUSTOM_SETTINGS late=\"1\"/>"
                                  "</QUOPLG_1665682738_Plugin_Settings>");

    KT_PluginSettings settings;
    settings.loadSettings();

    EXPECT_EQ (settings.savedWidth, std::numeric_limits<int>::max());    // saturated, not wrapped
    EXPECT_EQ (settings.savedHeight, std::numeric_limits<int>::min());
    EXPECT_TRUE (settings.guiSizeSaved);                                  // the first of duplicates
    EXPECT_EQ (settings.presetsPath, settings.defaultPresetsPath);        // a relative path means nothing here
    ASSERT_EQ (settings.customSettings.size(), 5000u);                    // only the first element
    EXPECT_EQ (settings.customSettings[4999].name, "c4999");
    EXPECT_EQ (settings.customSettings[4999].value, 4999.5);
}

TEST (StateHostileInput, LeadingIntegersSaturateInsteadOfOverflowing)
{
    struct Case { const char* text; int expected; };

    // Leading blanks, a sign and trailing text are accepted; no digits at all gives 0; anything
    // beyond the int range clamps to its limit. The minimum is written as -2147483647 - 1 because
    // 2147483648 alone does not fit in an int.
    const Case cases[] = {
        { "42", 42 }, { "  -17px", -17 }, { "+8", 8 }, { "", 0 }, { "x1", 0 }, { "-", 0 },
        { "2147483647", 2147483647 }, { "2147483648", 2147483647 }, { "-2147483648", -2147483647 - 1 },
        { "-2147483649", -2147483647 - 1 }, { "99999999999999999999999999", 2147483647 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (DocumentReading::parseLeadingInteger (c.text), c.expected) << c.text;
}

TEST (StateHostileInput, SeedCorpusRunsThroughAllThreeReaders)
{
    // The fuzzers' seed corpus doubles as a regression suite: every file goes through every reader.
    const auto corpus = juce::File (FERROX_SOURCE_DIR).getChildFile ("tests/unit/state/corpus");
    // The search recurses into sub-folders and takes every file, whatever its extension.
    const auto files = corpus.findChildFiles (juce::File::findFiles, true, "*");
    // An empty or missing corpus would make the loop pass without testing anything, so it fails
    // here.
    ASSERT_GT (files.size(), 0) << corpus.getFullPathName();

    TemporaryHome home;
    FerroxAudioProcessor processor;
    KT_PluginSettings reference;
    const auto settingsFile = juce::File (reference.defaultSettingsPath).getChildFile (reference.settingsFileName);
    settingsFile.getParentDirectory().createDirectory();

    for (const auto& file : files)
    {
        juce::MemoryBlock content;
        ASSERT_TRUE (file.loadFileAsData (content));

        // The same bytes go in as host state and as a preset file, and then replace the settings
        // file.
        processor.setStateInformation (content.getData(), (int) content.getSize());
        processor.loadPresetFile (file.getFullPathName());
        expectParametersValid (processor, file.getFileName());

        settingsFile.replaceWithData (content.getData(), content.getSize());
        KT_PluginSettings settings;
        // The settings reader only has to return; its results are not checked.
        settings.loadSettings();
    }
}
