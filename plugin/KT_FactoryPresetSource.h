#pragma once

#include <juce_core/juce_core.h>

/**
    The presets a processor ships with, for plug-in formats whose hosts list presets from the plug-in's description
    rather than from the plug-in itself (LV2). The description writer loads each preset in turn and records the
    parameter values it leaves behind.
*/
class KT_FactoryPresetSource
{
public:
    virtual ~KT_FactoryPresetSource() = default;

    /** The presets' names, in the order hosts should list them. */
    virtual juce::StringArray getFactoryPresetNames() const = 0;

    /** Sets the parameters as loading preset number index does. Returns false when there is no such preset or it
        cannot be read. */
    virtual bool loadFactoryPreset (int index) = 0;

    /** Whether loading a preset sets the parameter with this index in the processor's list. Those it leaves alone
        are left out of the values a host applies with a preset. */
    virtual bool presetsSetParameter (int parameterIndex) const
    {
        juce::ignoreUnused (parameterIndex);
        return true;
    }
};
