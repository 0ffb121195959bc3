#include "plugin/KT_NewFloatParameter.h"

#include "plugin/ParameterTable.h"
#include "plugin/PluginProcessor.h"

#include <functional>

KT_NewFloatParameter::KT_NewFloatParameter (FerroxAudioProcessor& ownerProcessor,
                                            const juce::String& parameterID,
                                            const juce::String& parameterName,
                                            juce::NormalisableRange<float> valueRange,
                                            const juce::String& unit,
                                            float defaultInRangeUnits)
    : KT_FloatParameterBase (parameterID, parameterName, valueRange, unit, defaultInRangeUnits),
      owner (&ownerProcessor)
{
}

KT_NewFloatParameter::~KT_NewFloatParameter() = default;

void KT_NewFloatParameter::setValue (float newValue)
{
    normalisedValue.store (isLimited ? juce::jmin (newValue, limitValue) : newValue, std::memory_order_relaxed);
    owner->parametersChanged.store (true, std::memory_order_relaxed);
}

int KT_NewFloatParameter::getNumSteps() const
{
    return getParameterID() == "HQ" ? 2 : juce::AudioProcessorParameterWithID::getNumSteps();
}

bool KT_NewFloatParameter::isDiscrete() const
{
    return getParameterID() == "HQ";
}

bool KT_NewFloatParameter::isSwitch() const
{
    const auto* definition = findParameterDefinition (getParameterID().toStdString());
    return definition != nullptr && definition->isSwitch;
}

juce::String KT_NewFloatParameter::getText (float value, int) const
{
    if (isSwitch())
        return std::equal_to<float>() (value, 0.0f) ? "Off" : "On";

    // Circuit Type always names the circuit it selects, whatever value is asked about.
    if (getParameterID() == "MODS")
        return owner->getCircuitName();

    return juce::String (range.convertFrom0to1 (value), 1) + " " + unitLabel;
}

float KT_NewFloatParameter::getValueForText (const juce::String& text) const
{
    if (getParameterID() == "MODS")
        return 0.0f;

    if (isSwitch() && text == "On")
        return 1.0f;

    return range.convertTo0to1 (static_cast<float> (text.getDoubleValue()));
}

bool KT_NewFloatParameter::isMetaParameter() const
{
    return false;
}

void KT_NewFloatParameter::setDenormalisedValueNotifyingHost (float valueInRangeUnits)
{
    setValueNotifyingHost (range.convertTo0to1 (valueInRangeUnits));
}
