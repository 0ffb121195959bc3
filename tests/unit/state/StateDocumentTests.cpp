// The "Ferrox_Preset" document: what the writer produces, and how the reader applies host blobs and preset files.

#include "StateTestSupport.h"

#include "plugin/PluginProcessor.h"
#include "state/PresetLibrary.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace StateTestSupport;

namespace
{
    std::unique_ptr<juce::XmlElement> writeDocument (FerroxAudioProcessor& processor, bool asPresetFile)
    {
        // Each call builds a fresh element, so no attributes are left over from an earlier call.
        auto element = std::make_unique<juce::XmlElement> ("Ferrox_Preset");
        // The flag is set only around writeStateXml and cleared afterwards. Later
        // getStateInformation calls on the same processor therefore write the full host document
        // again.
        processor.writingPresetFile = asPresetFile;
        processor.writeStateXml (*element);
        processor.writingPresetFile = false;
        return element;
    }

    juce::StringArray attributeNames (const juce::XmlElement& element)
    {
        // Names are collected in document order, so the tests can compare attribute order as well
        // as membership.
        juce::StringArray names;

        for (int i = 0; i < element.getNumAttributes(); ++i)
            names.add (element.getAttributeName (i));

        return names;
    }

    /** A preset file applied from the menu, long after any host restore. */
    void applyAsPresetFile (FerroxAudioProcessor& processor, const juce::String& documentText)
    {
        // The folder and file are deleted when this function returns. The tests therefore depend
        // on loadPresetFile reading the file before it returns.
        TemporaryFolder folder;
        const auto file = folder.write ("Preset.aup", documentText);
        processor.loadPresetFile (file.getFullPathName());
    }
}

TEST (StateDocument, HostDocumentHasEveryAttributeInOrderWithIntegerCircuitType)
{
    TemporaryHome home;
    FerroxAudioProcessor processor;
    setDistinctiveValues (processor);
    processor.circuitType->setValueNotifyingHost (3.4f / 23.0f);   // between circuits: written rounded
    // The name holds quotes, an ampersand and angle brackets, so it must be stored and read back
    // unchanged, not trimmed or escaped twice.
    processor.presetName = "Tone & \"Quotes\" <1>";
    processor.newCurrentWidth = 1234;
    processor.newCurrentHeight = 876;

    const auto host = writeDocument (processor, false);

    // These are nineteen attributes in a fixed order. "HQ" and "isHQ" both appear, but only "isHQ"
    // is read back on restore.
    EXPECT_EQ (attributeNames (*host),
               juce::StringArray ({ "presetName", "majorVersion", "minorVersion", "revisionVersion", "Power", "Level",
                                    "ToneLow", "ToneHi", "Dist", "InputGain", "OutputGain", "Mix", "HQ", "NoiseGate",
                                    "CircuitType", "BypassDistortion", "newCurrentWidth", "newCurrentHeight", "isHQ" }));
    EXPECT_EQ (host->getStringAttribute ("presetName"), "Tone & \"Quotes\" <1>");
    // The three version attributes come from getVersionComponent, checked at the end of this file
    // as 2, 2 and 0.
    EXPECT_EQ (host->getStringAttribute ("majorVersion"), "2");
    EXPECT_EQ (host->getStringAttribute ("minorVersion"), "2");
    EXPECT_EQ (host->getStringAttribute ("revisionVersion"), "0");
    EXPECT_EQ (host->getStringAttribute ("CircuitType"), "3");
    EXPECT_EQ ((float) host->getDoubleAttribute ("Level"), 0.11f);   // precise enough to restore the float
    EXPECT_EQ (host->getStringAttribute ("newCurrentWidth"), "1234");
    EXPECT_EQ (host->getStringAttribute ("newCurrentHeight"), "876");
    // isHQ is written as decimal text, not as a switch, so the reader parses it as a number.
    EXPECT_EQ (host->getStringAttribute ("isHQ"), "1.0");

    const auto preset = writeDocument (processor, true);
    // A preset document is the host document cut just before "newCurrentWidth": the same leading
    // sixteen attributes, without the editor size or "isHQ".
    EXPECT_EQ (attributeNames (*preset).joinIntoString (","),
               attributeNames (*host).joinIntoString (",").upToFirstOccurrenceOf (",newCurrentWidth", false, false));
}

TEST (StateDocument, HostRoundTripRestoresEveryParameterThePresetNameAndTheEditorSize)
{
    TemporaryHome home;
    FerroxAudioProcessor source;
    setDistinctiveValues (source);
    source.presetName = "Round Trip";
    source.newCurrentWidth = 1050;
    source.newCurrentHeight = 810;

    juce::MemoryBlock blob;
    // This goes through JUCE's binary wrapper and back, the path a host takes when saving and
    // restoring a session.
    source.getStateInformation (blob);

    FerroxAudioProcessor restored;
    restored.setStateInformation (blob.getData(), (int) blob.getSize());

    EXPECT_EQ (parameterValues (restored), parameterValues (source));
    EXPECT_EQ (restored.hq->getValue(), 1.0f);   // through "isHQ", never through "HQ"
    // setDistinctiveValues set circuit 5. It survives because a version-2 document stores the
    // circuit as an integer.
    EXPECT_EQ (restored.circuitType->getDenormalisedInt(), 5);
    EXPECT_EQ (restored.presetName, "Round Trip");
    EXPECT_EQ (restored.newCurrentWidth, 1050);
    EXPECT_EQ (restored.newCurrentHeight, 810);
    // The loaded version fields record what the document said, not the running product's version.
    EXPECT_EQ (restored.loadedMajorVersion, 2);
    EXPECT_EQ (restored.loadedMinorVersion, 2);
    EXPECT_EQ (restored.loadedRevisionVersion, 0);
}

TEST (StateDocument, CircuitTypeFollowsTheDocumentVersion)
{
    struct Case { const char* attributes; int expectedCircuit; };

    // Only major version 1 scales a normalised value: 0.5 gives 3 and 1.0 gives 6. Any other major
    // version, including a missing one read as 0, takes the integer path, which keeps the leading
    // integer and is bounded by 0 and 8.
    const Case cases[] = {
        { R"(majorVersion="1" CircuitType="1.0")", 6 },    // twenty-four slots scaled by 6/23
        { R"(majorVersion="1" CircuitType="0.5")", 3 },
        { R"(majorVersion="1")", 0 },                       // the default, scaled
        { R"(majorVersion="2" CircuitType="6")", 6 },
        { R"(majorVersion="2" CircuitType="12")", 8 },     // cut by the parameter's limit
        { R"(majorVersion="2" CircuitType="3.9")", 3 },    // leading integer
        { R"(majorVersion="2" CircuitType="-4")", 0 },
        { R"(majorVersion="2")", 0 },
        { R"(CircuitType="7")", 7 },                        // no version at all reads as 0, not 1
    };

    TemporaryHome home;

    for (const auto& c : cases)
    {
        FerroxAudioProcessor processor;
        // Starting at 4 shows that a document without CircuitType resets the circuit to 0 rather
        // than keeping the old value.
        processor.circuitType->setDenormalisedValueNotifyingHost (4.0f);
        processor.parameterLocks[10] = true;   // the circuit follows every document, locked or not

        restoreFromText (processor, juce::String ("<Ferrox_Preset ") + c.attributes + "/>");

        EXPECT_EQ (processor.circuitType->getDenormalisedInt(), c.expectedCircuit) << c.attributes;
        // Whatever the document holds, the normalised circuit value never passes 8/23.
        EXPECT_LE (processor.circuitType->getValue(), 8.0f / 23.0f) << c.attributes;
    }
}

TEST (StateDocument, EditorSizeComesOnlyFromPositiveHostValues)
{
    struct Case { const char* attributes; int expectedWidth; int expectedHeight; };

    // Each dimension is decided on its own. Only a positive leading integer replaces the current
    // value, so "801px" gives 801, while zero, negative, non-numeric or missing text keeps 777 or
    // 555.
    const Case cases[] = {
        { R"(newCurrentWidth="900" newCurrentHeight="700")", 900, 700 },
        { R"(newCurrentWidth="0" newCurrentHeight="-20")", 777, 555 },
        { R"(newCurrentWidth="-1" newCurrentHeight="0")", 777, 555 },
        { R"(newCurrentWidth="wide" newCurrentHeight="")", 777, 555 },
        { R"(newCurrentWidth="801px")", 801, 555 },
        { "", 777, 555 },
    };

    TemporaryHome home;

    for (const auto& c : cases)
    {
        FerroxAudioProcessor processor;
        processor.newCurrentWidth = 777;
        processor.newCurrentHeight = 555;

        restoreFromText (processor, juce::String ("<Ferrox_Preset ") + c.attributes + "/>");

        EXPECT_EQ (processor.newCurrentWidth, c.expectedWidth) << c.attributes;
        EXPECT_EQ (processor.newCurrentHeight, c.expectedHeight) << c.attributes;
    }
}

TEST (StateDocument, HQAndEditorSizeFollowOnlyAHostRestoreNeverAPresetFile)
{
    // The document carries both host-only attributes and "HQ", so the two paths can be told apart.
    const juce::String document = R"(<Ferrox_Preset presetName="P" HQ="1.0" newCurrentWidth="999" newCurrentHeight="666" isHQ="1.0"/>)";
    TemporaryHome home;

    {
        FerroxAudioProcessor processor;
        applyAsPresetFile (processor, document);

        EXPECT_EQ (processor.presetName, "P");   // proves the file was applied
        // A preset file never sets HQ; a fresh processor's HQ of 0 stays.
        EXPECT_EQ (processor.hq->getValue(), 0.0f);
        // The editor size stays at a fresh processor's 700 by 540.
        EXPECT_EQ (processor.newCurrentWidth, 700);
        EXPECT_EQ (processor.newCurrentHeight, 540);
    }

    {
        FerroxAudioProcessor processor;
        restoreFromText (processor, document);

        // A host restore takes HQ from "isHQ" and the editor size from the document.
        EXPECT_EQ (processor.hq->getValue(), 1.0f);
        EXPECT_EQ (processor.newCurrentWidth, 999);
        EXPECT_EQ (processor.newCurrentHeight, 666);
    }

    {
        // A host document without "isHQ" turns HQ off, whatever its "HQ" attribute says.
        FerroxAudioProcessor processor;
        processor.hq->setValueNotifyingHost (1.0f);
        restoreFromText (processor, R"(<Ferrox_Preset HQ="1.0"/>)");

        EXPECT_EQ (processor.hq->getValue(), 0.0f);
    }
}

TEST (StateDocument, LockedParametersKeepTheirValuesAndMissingAttributesGiveDefaults)
{
    TemporaryHome home;
    FerroxAudioProcessor processor;
    setDistinctiveValues (processor);
    processor.parameterLocks[1] = true;   // Level
    processor.parameterLocks[9] = true;   // Noise Gate

    // Level and NoiseGate are locked, so their document values 0.9 and 0.1 must be ignored. Dist
    // is unlocked and takes 0.25.
    applyAsPresetFile (processor, R"(<Ferrox_Preset majorVersion="2" Level="0.9" NoiseGate="0.1" Dist="0.25"/>)");

    EXPECT_FLOAT_EQ (processor.level->getValue(), 0.11f);
    EXPECT_FLOAT_EQ (processor.noiseGate->getValue(), 0.88f);
    EXPECT_FLOAT_EQ (processor.dist->getValue(), 0.25f);

    // Everything unlocked and absent from the document returns to its default; HQ is never taken from a preset.
    EXPECT_EQ (processor.power->getValue(), 1.0f);
    EXPECT_EQ (processor.toneLow->getValue(), 0.5f);
    EXPECT_EQ (processor.toneHigh->getValue(), 0.5f);
    EXPECT_EQ (processor.inputGainParameter->getValue(), 0.5f);
    EXPECT_EQ (processor.outputGainParameter->getValue(), 0.5f);
    EXPECT_EQ (processor.mix->getValue(), 1.0f);
    EXPECT_EQ (processor.hq->getValue(), 1.0f);
    EXPECT_EQ (processor.circuitType->getValue(), 0.0f);
    EXPECT_EQ (processor.bypassDistortion->getValue(), 0.0f);
    // A missing presetName clears the name rather than keeping the previous one.
    EXPECT_EQ (processor.presetName, "");
}

TEST (StateDocument, ParameterTextsThatAreNotFiniteNumbersCountAsMissing)
{
    struct Case { const char* text; float expected; };

    // Level's default is 0.5; a document can never leave a parameter outside 0..1.
    const Case cases[] = {
        { "0.25", 0.25f }, { " 0.75 ", 0.75f }, { ".5", 0.5f }, { "-0", 0.0f }, { "0.3abc", 0.3f },
        { "nan", 0.5f }, { "NaN", 0.5f }, { "inf", 0.5f }, { "-inf", 0.5f }, { "1e999", 0.5f },
        { "loud", 0.5f }, { "", 0.5f }, { "7", 1.0f }, { "-3.5", 0.0f }, { "2.5e-1", 0.25f }, { "25e-0002", 0.25f },
        { "1e99999999999", 0.5f }, { "1e-99999999999", 0.5f },   // exponents no double needs
    };

    TemporaryHome home;

    for (const auto& c : cases)
    {
        FerroxAudioProcessor processor;
        // Level starts at 0.11, so falling back to the default 0.5 can be told apart from keeping
        // the old value.
        processor.level->setValueNotifyingHost (0.11f);

        // The same text goes to "isHQ", which need only end up finite and within 0..1 whatever the
        // text is.
        restoreFromText (processor, juce::String ("<Ferrox_Preset Level=\"") + c.text + "\" isHQ=\"" + c.text + "\"/>");

        EXPECT_FLOAT_EQ (processor.level->getValue(), c.expected) << "\"" << c.text << "\"";
        EXPECT_TRUE (std::isfinite (processor.hq->getValue())) << c.text;
        EXPECT_GE (processor.hq->getValue(), 0.0f) << c.text;
        EXPECT_LE (processor.hq->getValue(), 1.0f) << c.text;
    }
}

TEST (StateDocument, ForeignRootTagsAndUnreadableBlobsChangeNothing)
{
    TemporaryHome home;
    FerroxAudioProcessor processor;
    setDistinctiveValues (processor);
    processor.presetName = "Kept";
    const auto before = parameterValues (processor);

    // A foreign root tag is ignored completely, including its editor width.
    restoreFromText (processor, R"(<Other_Preset presetName="X" Level="0.9" newCurrentWidth="999"/>)");

    const char garbage[] = "not a state blob at all";
    // Unwrappable bytes and a null pointer with size zero must both be ignored without touching
    // the state.
    processor.setStateInformation (garbage, (int) sizeof (garbage));
    processor.setStateInformation (nullptr, 0);
    applyAsPresetFile (processor, R"(<Other_Preset presetName="X" Level="0.9"/>)");

    EXPECT_EQ (parameterValues (processor), before);
    EXPECT_EQ (processor.presetName, "Kept");
    // 700 is a fresh processor's width; none of the foreign documents changed it.
    EXPECT_EQ (processor.newCurrentWidth, 700);

    // The tag is compared ignoring case.
    restoreFromText (processor, R"(<FERROX_PRESET presetName="Upper" Level="0.9"/>)");
    EXPECT_EQ (processor.presetName, "Upper");
    EXPECT_FLOAT_EQ (processor.level->getValue(), 0.9f);
}

TEST (StateDocument, PresetFileCarriesNoHostOnlyAttributesAndLoadsBack)
{
    TemporaryHome home;
    TemporaryFolder folder;
    FerroxAudioProcessor processor;
    setDistinctiveValues (processor);
    processor.hq->setValueNotifyingHost (1.0f);

    const auto file = folder.getChild ("User/My Tone.aup");
    // writePresetFile creates the missing "User" folder and names the preset after the file name
    // without its extension.
    ASSERT_TRUE (PresetLibrary::writePresetFile (processor, file).wasOk());
    EXPECT_EQ (processor.presetName, "My Tone");

    const auto text = file.loadFileAsString();
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n")) << text;
    EXPECT_TRUE (text.contains ("presetName=\"My Tone\""));
    EXPECT_FALSE (text.contains ("newCurrentWidth"));
    EXPECT_FALSE (text.contains ("newCurrentHeight"));
    EXPECT_FALSE (text.contains ("isHQ"));
    // The writer clears the preset-file flag afterwards, so a later host save is not cut short.
    EXPECT_FALSE (processor.writingPresetFile);

    FerroxAudioProcessor loader;
    // A fresh processor loads the file, so every value compared must come from the file itself.
    loader.loadPresetFile (file.getFullPathName());

    auto expected = parameterValues (processor);
    expected[8] = 0.0f;   // HQ stays where the loading instance had it
    EXPECT_EQ (parameterValues (loader), expected);
    EXPECT_EQ (loader.presetName, "My Tone");
}

TEST (StateDocument, VersionComponentsComeFromTheProductVersion)
{
    // Index 0 is the major version, 1 the minor and 2 the revision, matching the three version
    // attributes in every document.
    EXPECT_EQ (FerroxAudioProcessor::getVersionComponent (0), 2);
    EXPECT_EQ (FerroxAudioProcessor::getVersionComponent (1), 2);
    EXPECT_EQ (FerroxAudioProcessor::getVersionComponent (2), 0);
}
