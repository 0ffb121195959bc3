// The parameters' plain-unit view that LV2 hosts get: what a host's typed or automated value becomes, and what
// the host is shown for a value the plug-in holds. The published ranges and the sound are tested on the built
// bundle (tests/lv2); these are the edge cases a host can send.

#include "plugin/PluginProcessor.h"

#include <gtest/gtest.h>

#include <limits>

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

TEST (PlainValues, HostValuesAreClampedAndNonNumbersLeaveTheParameterAlone)
{
    FerroxAudioProcessor processor { FerroxAudioProcessor::Options::withoutUserFiles() };
    auto& outputGain = byID (processor, "OGAIN");
    outputGain.setValue (0.75f);

    struct Case { float plain; float normalised; };

    for (const auto& c : { Case { -30.0f, 0.0f }, Case { 30.0f, 1.0f }, Case { 12.0f, 0.75f }, Case { -24.0f, 0.0f },
                           Case { std::numeric_limits<float>::quiet_NaN(), 0.75f },
                           Case { std::numeric_limits<float>::infinity(), 0.75f } })
        EXPECT_FLOAT_EQ (outputGain.convertFromPlain (c.plain), c.normalised) << c.plain;
}

TEST (PlainValues, CircuitTypeIsAWholeCircuitNumberUpToTheLimit)
{
    FerroxAudioProcessor processor { FerroxAudioProcessor::Options::withoutUserFiles() };
    auto& circuit = byID (processor, "MODS");

    // A value between two circuits picks the nearer one, as the engine does with the stored value.
    EXPECT_FLOAT_EQ (circuit.convertFromPlain (2.6f), 3.0f / 23.0f);
    EXPECT_FLOAT_EQ (circuit.convertFromPlain (23.0f), 8.0f / 23.0f);

    // A normalised value from elsewhere (VST3 automation, an old state) is shown as the circuit that plays.
    EXPECT_FLOAT_EQ (circuit.convertToPlain (0.1f), 2.0f);
    EXPECT_FLOAT_EQ (circuit.convertToPlain (1.0f), 8.0f);
}

TEST (PlainValues, AValueWithUpToTwoDecimalsComesBackExactlyAsTheHostSetIt)
{
    // Every normalised value is a float, so a plain value the host set (Mix 60) does not come back from its float
    // times the range (60.0000038); what the plug-in reports for a host's value must be that value again, or a host
    // that saves what the plug-in reports drifts with every save.
    FerroxAudioProcessor processor { FerroxAudioProcessor::Options::withoutUserFiles() };

    for (const char* id : { "LEVEL", "TONELO", "TONEHI", "DIST", "IGAIN", "OGAIN", "MIX", "GATE" })
    {
        auto& parameter = byID (processor, id);
        const auto range = parameter.getPlainRange();

        for (int hundredths = 0; hundredths <= static_cast<int> (range.getLength() * 100.0f); ++hundredths)
        {
            const auto plain = static_cast<float> (range.getStart() + hundredths / 100.0);
            ASSERT_EQ (parameter.convertToPlain (parameter.convertFromPlain (plain)), plain) << id;
        }
    }
}
