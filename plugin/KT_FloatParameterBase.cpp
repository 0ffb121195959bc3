#include "plugin/KT_FloatParameterBase.h"

#include <cmath>

KT_FloatParameterBase::KT_FloatParameterBase (const juce::String& parameterID,
                                              const juce::String& parameterName,
                                              juce::NormalisableRange<float> valueRange,
                                              const juce::String& unit,
                                              float defaultInRangeUnits)
    : juce::AudioProcessorParameterWithID (juce::ParameterID { parameterID, 1 },
                                           parameterName,
                                           juce::AudioProcessorParameterWithIDAttributes().withLabel (unit)),
      defaultValue (defaultInRangeUnits),
      displayName (parameterName),
      unitLabel (unit),
      range (valueRange)
{
}

KT_FloatParameterBase::~KT_FloatParameterBase() = default;

float KT_FloatParameterBase::getValue() const
{
    return normalisedValue.load (std::memory_order_relaxed);
}

float KT_FloatParameterBase::getDefaultValue() const
{
    return range.convertTo0to1 (defaultValue);
}

juce::String KT_FloatParameterBase::getName (int) const
{
    return displayName;
}

juce::String KT_FloatParameterBase::getLabel() const
{
    // Only the value text shows the unit; hosts that append labels would otherwise print it twice.
    return {};
}

float KT_FloatParameterBase::getDenormalisedValue() const
{
    return range.convertFrom0to1 (getValue());
}

int KT_FloatParameterBase::getDenormalisedInt() const
{
    // nearbyint follows the default rounding mode: to nearest, ties to even.
    return static_cast<int> (std::nearbyint (getDenormalisedValue()));
}
