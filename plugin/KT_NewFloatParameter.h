#pragma once

#include "plugin/KT_FloatParameterBase.h"
#include "plugin/KT_PlainValueControl.h"

class FerroxAudioProcessor;

/**
    The concrete parameter class of every Ferrox Stomp parameter. It raises its owner's change flag on every
    write and produces the texts hosts show: "On"/"Off" for switches, the active circuit's name for Circuit Type,
    and the value with one decimal and its unit for everything else.

    For LV2 hosts it also describes itself in plain units (KT_NewFloatParameterPlainValues.cpp): Power, HQ and
    Bypass Distortion as switches, Circuit Type as the choice of the nine circuits, the rest with their range and
    unit.
*/
class KT_NewFloatParameter : public KT_FloatParameterBase,
                             public KT_PlainValueControl
{
public:
    KT_NewFloatParameter (FerroxAudioProcessor& owner,
                          const juce::String& parameterID,
                          const juce::String& parameterName,
                          juce::NormalisableRange<float> valueRange,
                          const juce::String& unit,
                          float defaultInRangeUnits);
    ~KT_NewFloatParameter() override;

    void setValue (float newValue) override;
    int getNumSteps() const override;
    bool isDiscrete() const override;
    juce::String getText (float value, int maximumStringLength) const override;
    float getValueForText (const juce::String& text) const override;
    bool isMetaParameter() const override;

    juce::Range<float> getPlainRange() const override;
    float getPlainDefault() const override;
    Unit getPlainUnit() const override;
    Kind getPlainKind() const override;
    juce::StringArray getChoiceNames() const override;
    float convertToPlain (float normalised) const override;
    float convertFromPlain (float plainValue) const override;

    /** Sets the value in range units, telling the host. */
    void setDenormalisedValueNotifyingHost (float valueInRangeUnits);

    FerroxAudioProcessor* const owner;

private:
    bool isSwitch() const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KT_NewFloatParameter)
};
