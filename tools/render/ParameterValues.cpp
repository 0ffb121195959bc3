#include "ParameterValues.h"

#include "engine/CircuitTypes.h"

namespace ParameterValues
{
    float upperLimit (const ParameterDefinition& definition)
    {
        // Hosts see Circuit Type's range as 0 to 23, but the processor never goes past the last circuit.
        if (juce::String (definition.id) == "MODS")
            return static_cast<float> (numCircuitTypes - 1);

        return definition.end;
    }

    bool toNormalised (const juce::String& id, const juce::String& text, float& normalised, juce::String& error)
    {
        const auto* definition = findParameterDefinition (id.toUpperCase().toStdString());

        if (definition == nullptr)
        {
            error = "unknown parameter ID \"" + id + "\"";
            return false;
        }

        const juce::String upperID (definition->id);
        const auto lower = text.toLowerCase();

        if (definition->isSwitch)
        {
            if (lower == "on" || lower == "1")
                normalised = 1.0f;
            else if (lower == "off" || lower == "0")
                normalised = 0.0f;
            else
            {
                error = upperID + " expects on or off, got \"" + text + "\"";
                return false;
            }

            return true;
        }

        if (text.isEmpty() || ! text.containsOnly ("0123456789.+-eE"))
        {
            error = upperID + " expects a number, got \"" + text + "\"";
            return false;
        }

        const float value = text.getFloatValue();
        const float start = definition->start;
        const float end = upperLimit (*definition);

        if (value < start || value > end)
        {
            error = upperID + " value " + text + " is outside " + juce::String (start) + " .. " + juce::String (end);
            return false;
        }

        normalised = juce::NormalisableRange<float> (definition->start, definition->end).convertTo0to1 (value);
        return true;
    }

    juce::String inUnits (float value, const ParameterDefinition& definition, bool withUnit)
    {
        const auto number = juce::approximatelyEqual (value, std::round (value)) ? juce::String (juce::roundToInt (value))
                                                                                 : juce::String (value, 1);
        const juce::String unit (definition.unit);
        return withUnit && unit.isNotEmpty() ? number + " " + unit : number;
    }

    juce::String defaultText (const ParameterDefinition& definition)
    {
        if (definition.isSwitch)
            return definition.defaultValue != 0.0f ? "on" : "off";

        if (juce::String (definition.id) == "MODS")
            return inUnits (definition.defaultValue, definition) + " ("
                   + circuitVariant (juce::roundToInt (definition.defaultValue)).name + ")";

        return inUnits (definition.defaultValue, definition);
    }
}
