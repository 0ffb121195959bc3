// The twelve parameters: ranges, limits, texts and the random button's eligibility.

#include "plugin/ParameterTable.h"
#include "plugin/PluginProcessor.h"

#include <gtest/gtest.h>

namespace
{
    KT_NewFloatParameter& byID (FerroxAudioProcessor& processor, const juce::String& id)
    {
        for (auto* parameter : processor.getParameters())
            if (auto* p = dynamic_cast<KT_NewFloatParameter*> (parameter); p->getParameterID() == id)
                return *p;

        throw std::runtime_error ("no parameter " + id.toStdString());
    }
}

TEST (Parameters, TableOrderIDsAndRandomisableFlags)
{
    FerroxAudioProcessor processor { FerroxAudioProcessor::Options::withoutUserFiles() };
    const char* ids[] = { "POWER", "LEVEL", "TONELO", "TONEHI", "DIST", "IGAIN", "OGAIN", "MIX", "HQ", "GATE", "MODS", "DBYPASS" };
    const bool randomisable[] = { false, true, true, true, true, false, false, false, false, false, true, false };
    const auto& parameters = processor.getParameters();
    ASSERT_EQ (parameters.size(), 12);

    for (int i = 0; i < 12; ++i)
    {
        auto* p = dynamic_cast<KT_NewFloatParameter*> (parameters[i]);
        ASSERT_NE (p, nullptr);
        EXPECT_EQ (p->getParameterID(), ids[i]);
        EXPECT_EQ (p->isRandomisable, randomisable[i]) << ids[i];
        EXPECT_EQ (p->getLabel(), "") << ids[i];
        EXPECT_EQ (p->getNumSteps(), p->getParameterID() == "HQ" ? 2 : juce::AudioProcessor::getDefaultNumParameterSteps()) << ids[i];
        EXPECT_EQ (p->isDiscrete(), p->getParameterID() == "HQ");
        EXPECT_FALSE (p->isMetaParameter());
        EXPECT_FALSE (p->locked);
    }

    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getProgramName (0), "Default");
    processor.setCurrentProgram (5);
    EXPECT_EQ (processor.getCurrentProgram(), 0);

    EXPECT_EQ (processor.newCurrentWidth, 700);
    EXPECT_EQ (processor.newCurrentHeight, 540);
    EXPECT_FLOAT_EQ (processor.currentPresetIndex, 0.0f);
}

TEST (Parameters, CircuitTypeIsLimitedToTheLastCircuit)
{
    FerroxAudioProcessor processor { FerroxAudioProcessor::Options::withoutUserFiles() };
    auto& circuit = byID (processor, "MODS");

    for (float hostValue : { 1.0f, 0.5f })
    {
        circuit.setValue (hostValue);
        EXPECT_FLOAT_EQ (circuit.getValue(), 8.0f / 23.0f) << hostValue;
        EXPECT_FLOAT_EQ (circuit.getDenormalisedValue(), 8.0f);
        EXPECT_EQ (circuit.getDenormalisedInt(), 8);
    }

    circuit.setValue (0.2f);
    EXPECT_FLOAT_EQ (circuit.getValue(), 0.2f);
    EXPECT_EQ (circuit.getDenormalisedInt(), 5);   // 4.6 rounds to 5
}

TEST (Parameters, TextsAndValuesForText)
{
    FerroxAudioProcessor processor { FerroxAudioProcessor::Options::withoutUserFiles() };

    struct TextCase { const char* id; float value; const char* text; };
    const TextCase texts[] = {
        { "POWER", 0.0f, "Off" },   { "POWER", 0.0001f, "On" }, { "HQ", 0.0f, "Off" },        { "HQ", 0.5f, "On" },
        { "DBYPASS", 1.0f, "On" },  { "IGAIN", 0.25f, "-12.0 dB" }, { "LEVEL", 0.25f, "25.0 %" },
        { "LEVEL", 0.5f, "50.0 %" }, { "OGAIN", 0.5f, "0.0 dB" },  { "GATE", 1.0f, "100.0 %" },
    };

    for (const auto& c : texts)
        EXPECT_EQ (byID (processor, c.id).getText (c.value, 4), c.text) << c.id << " " << c.value;

    struct ValueCase { const char* id; const char* text; float value; };
    const ValueCase values[] = {
        { "POWER", "On", 1.0f },        { "POWER", "Off", 0.0f },      { "MIX", "75 %", 0.75f },
        { "IGAIN", "-6.5 dB", (24.0f - 6.5f) / 48.0f }, { "MODS", "Filth", 0.0f }, { "MODS", "8", 0.0f },
        { "LEVEL", "250", 1.0f },       { "LEVEL", "-3", 0.0f },
    };

    for (const auto& c : values)
        EXPECT_FLOAT_EQ (byID (processor, c.id).getValueForText (c.text), c.value) << c.id << " " << c.text;

    // Circuit Type names the active circuit, whatever value is asked about.
    auto& circuit = byID (processor, "MODS");
    EXPECT_EQ (circuit.getText (0.0f, 0), circuit.getText (1.0f, 0));
}

TEST (Parameters, DefaultsAndEveryWriteRaisesTheChangeFlag)
{
    FerroxAudioProcessor processor { FerroxAudioProcessor::Options::withoutUserFiles() };
    const float defaults[] = { 1.0f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f };

    for (int i = 0; i < 12; ++i)
    {
        auto* p = processor.getParameters()[i];
        EXPECT_FLOAT_EQ (p->getDefaultValue(), defaults[i]) << i;
        EXPECT_FLOAT_EQ (p->getValue(), defaults[i]) << i;

        processor.parametersChanged = false;
        p->setValue (p->getValue());
        EXPECT_TRUE (processor.parametersChanged.load()) << i;
    }
}

TEST (Parameters, ObjectsFollowTheTableToolsRead)
{
    // The renderer explains and checks values from the table without creating a processor, so the table must be
    // the processor's parameter list row for row, and its switches the parameters that read On and Off.
    FerroxAudioProcessor processor { FerroxAudioProcessor::Options::withoutUserFiles() };
    const auto& parameters = processor.getParameters();
    ASSERT_EQ (static_cast<size_t> (parameters.size()), parameterTable.size());

    for (size_t i = 0; i < parameterTable.size(); ++i)
    {
        const auto& row = parameterTable[i];
        auto& p = dynamic_cast<KT_NewFloatParameter&> (*parameters[static_cast<int> (i)]);
        EXPECT_EQ (p.getParameterID(), row.id);
        EXPECT_EQ (p.getName (64), row.name);
        EXPECT_EQ (p.unitLabel, row.unit);
        EXPECT_FLOAT_EQ (p.range.start, row.start);
        EXPECT_FLOAT_EQ (p.range.end, row.end);
        EXPECT_FLOAT_EQ (p.defaultValue, row.defaultValue);
        EXPECT_EQ (p.getText (0.0f, 8) == "Off" && p.getText (0.5f, 8) == "On", row.isSwitch) << row.id;
        EXPECT_EQ (findParameterDefinition (row.id), &row);
    }

    EXPECT_EQ (findParameterDefinition ("WOBBLE"), nullptr);
}
