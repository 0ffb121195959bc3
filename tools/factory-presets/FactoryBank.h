#pragma once

#include <juce_core/juce_core.h>

#include <vector>

/** One parameter setting of a factory preset, in the parameter's own units (%, dB, circuit number). */
struct FactorySetting
{
    const char* parameterID;
    float valueInRangeUnits;
};

/** A factory preset: its file name without extension and the settings that differ from the defaults. */
struct FactoryPresetRecipe
{
    juce::String name;
    std::vector<FactorySetting> settings;
};

/** Every preset of the factory bank, "00 - INIT" first. */
std::vector<FactoryPresetRecipe> getFactoryBank();
