// The plain-unit view of the parameters that LV2 hosts get: ranges, defaults, units, switches and the circuit
// choice. The normalised value stays the only stored value; these functions only convert at the host boundary.

#include "plugin/KT_NewFloatParameter.h"

#include "engine/CircuitTypes.h"

#include <cmath>
#include <functional>

juce::Range<float> KT_NewFloatParameter::getPlainRange() const
{
    // A limited parameter (Circuit Type) offers only the values it can hold: hosts would otherwise show choices
    // that silently land on the limit.
    const auto end = isLimited ? range.convertFrom0to1 (limitValue) : range.end;
    return { range.start, end };
}

float KT_NewFloatParameter::getPlainDefault() const
{
    return getPlainRange().clipValue (defaultValue);
}

KT_PlainValueControl::Unit KT_NewFloatParameter::getPlainUnit() const
{
    if (unitLabel == "dB")
        return Unit::decibels;

    if (unitLabel == "%")
        return Unit::percent;

    return Unit::none;
}

KT_PlainValueControl::Kind KT_NewFloatParameter::getPlainKind() const
{
    if (isSwitch())
        return Kind::toggle;

    if (getParameterID() == "MODS")
        return Kind::choice;

    return Kind::continuous;
}

juce::StringArray KT_NewFloatParameter::getChoiceNames() const
{
    juce::StringArray names;

    if (getPlainKind() == Kind::choice)
        for (int type = 0; type < numCircuitTypes; ++type)
            names.add (circuitVariant (type).name);

    return names;
}

float KT_NewFloatParameter::convertToPlain (float normalised) const
{
    // The engine selects a circuit by the rounded value; a choice reports the circuit that is playing.
    if (getPlainKind() == Kind::choice)
        return getPlainRange().clipValue (std::nearbyint (range.convertFrom0to1 (normalised)));

    // The plain value with the fewest decimals that converts back to this very normalised value: a host that set
    // Mix to 60 reads back 60, where 0.6f times 100 rounds to 60.0000038, and a preset stored as 0.15 shows 15, not
    // 15.000001. Six decimals are more than a host shows.
    const double exact = static_cast<double> (range.start)
                       + static_cast<double> (normalised) * static_cast<double> (range.end - range.start);

    for (double scale = 1.0; scale <= 1.0e6; scale *= 10.0)
    {
        const auto candidate = static_cast<float> (std::round (exact * scale) / scale);

        if (std::equal_to<float>() (convertFromPlain (candidate), normalised))
            return candidate;
    }

    return getPlainRange().clipValue (range.convertFrom0to1 (normalised));
}

float KT_NewFloatParameter::convertFromPlain (float plainValue) const
{
    // A host that sends no number (NaN, infinity) leaves the parameter where it is.
    if (! std::isfinite (plainValue))
        return getValue();

    auto plain = getPlainRange().clipValue (plainValue);

    if (getPlainKind() == Kind::choice)
        plain = std::nearbyint (plain);

    return range.convertTo0to1 (plain);
}
