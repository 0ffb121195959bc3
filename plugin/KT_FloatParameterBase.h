#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

/**
    The common base of the plug-in's parameters: a normalised value with a linear range, an optional upper limit,
    a lock flag for the editor and a flag for the random button.

    The value is an atomic float so that the host's automation thread, the message thread and the audio thread can
    read and write it without a lock; relaxed ordering is enough because the engine picks changes up at the start
    of the next block through the owner's change flag.
*/
class KT_FloatParameterBase : public juce::AudioProcessorParameterWithID
{
public:
    KT_FloatParameterBase (const juce::String& parameterID,
                           const juce::String& parameterName,
                           juce::NormalisableRange<float> valueRange,
                           const juce::String& unit,
                           float defaultInRangeUnits);
    ~KT_FloatParameterBase() override = 0;

    float getValue() const override;
    float getDefaultValue() const override;
    juce::String getName (int maximumStringLength) const override;
    juce::String getLabel() const override;
    float getValueForText (const juce::String& text) const override = 0;

    /** The value in range units. */
    float getDenormalisedValue() const;

    /** The value in range units rounded to the nearest integer (ties to even). */
    int getDenormalisedInt() const;

    const float defaultValue;
    std::atomic<float> normalisedValue { 0.0f };
    float limitValue = 1.0f;
    const juce::String displayName;
    const juce::String unitLabel;
    const juce::NormalisableRange<float> range;
    bool isLimited = false;
    std::atomic<bool> locked { false };
    bool isRandomisable = true;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KT_FloatParameterBase)
};
