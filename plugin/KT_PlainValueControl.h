#pragma once

#include <juce_core/juce_core.h>

/**
    How a parameter shows itself to a host that sets and displays plain values, in the parameter's own units,
    instead of JUCE's normalised 0..1: an LV2 host's control port. Our LV2 wrapper publishes each parameter's
    range, default, unit and kind from here and converts at the port; VST3 hosts keep JUCE's normalised view.

    Plain values are clamped into the plain range on the way in, so that a host typing a value outside it gets the
    nearest end rather than something the engine never sees otherwise.
*/
class KT_PlainValueControl
{
public:
    enum class Unit { none, decibels, percent };

    /** A continuous control, an on/off switch (plain 0 or 1), or a choice among named integer values. */
    enum class Kind { continuous, toggle, choice };

    virtual ~KT_PlainValueControl() = default;

    virtual juce::Range<float> getPlainRange() const = 0;
    virtual float getPlainDefault() const = 0;
    virtual Unit getPlainUnit() const = 0;
    virtual Kind getPlainKind() const = 0;

    /** For a choice, the name of each plain value from the start of the plain range on; empty otherwise. */
    virtual juce::StringArray getChoiceNames() const = 0;

    virtual float convertToPlain (float normalised) const = 0;
    virtual float convertFromPlain (float plainValue) const = 0;
};
