#pragma once

#include "plugin/ParameterTable.h"

#include <juce_core/juce_core.h>

/** Parameter values as a user types them on the renderer's command line, checked against the parameter table. */
namespace ParameterValues
{
    /** The largest value the parameter accepts in range units: Circuit Type stops at the last circuit. */
    float upperLimit (const ParameterDefinition& definition);

    /** Converts text in the host's units (on or off for a switch, a circuit number for Circuit Type) to the
        parameter's normalised value. The ID is matched ignoring case. On failure returns false and fills error. */
    bool toNormalised (const juce::String& id, const juce::String& text, float& normalised, juce::String& error);

    /** A value in range units as the help shows it: whole numbers without decimals, others with one; with the
        parameter's unit unless withUnit is false. */
    juce::String inUnits (float value, const ParameterDefinition& definition, bool withUnit = true);

    /** The parameter's default as the help shows it: on or off for a switch, the circuit's number and name for
        Circuit Type, else the value with its unit. */
    juce::String defaultText (const ParameterDefinition& definition);
}
