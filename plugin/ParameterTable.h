#pragma once

#include <array>
#include <string_view>

/** One host parameter as the processor creates it: ID, name, linear range, unit and default in range units. */
struct ParameterDefinition
{
    const char* id;
    const char* name;
    float start;
    float end;
    const char* unit;
    float defaultValue;
    bool isSwitch;   // an on/off switch: 0 is off, anything else on
};

/**
    The twelve parameters in the order of the processor's parameter list. The processor builds its parameter objects
    from this table, and the command-line tools read it to explain and check values without creating a processor.
*/
inline constexpr std::array<ParameterDefinition, 12> parameterTable {{
    { "POWER",   "Power",             0.0f,   1.0f,   "",   1.0f,   true },
    { "LEVEL",   "Level",             0.0f,   100.0f, "%",  50.0f,  false },
    { "TONELO",  "Tone Low",          0.0f,   100.0f, "%",  50.0f,  false },
    { "TONEHI",  "Tone Hi",           0.0f,   100.0f, "%",  50.0f,  false },
    { "DIST",    "Dist",              0.0f,   100.0f, "%",  50.0f,  false },
    { "IGAIN",   "Input Gain",        -24.0f, 24.0f,  "dB", 0.0f,   false },
    { "OGAIN",   "Output Gain",       -24.0f, 24.0f,  "dB", 0.0f,   false },
    { "MIX",     "Mix",               0.0f,   100.0f, "%",  100.0f, false },
    { "HQ",      "HQ",                0.0f,   1.0f,   "",   0.0f,   true },
    { "GATE",    "Noise Gate",        0.0f,   100.0f, "%",  0.0f,   false },
    { "MODS",    "Circuit Type",      0.0f,   23.0f,  "",   0.0f,   false },
    { "DBYPASS", "Bypass Distortion", 0.0f,   1.0f,   "",   0.0f,   true },
}};

/** The row with this ID (exact, upper case), or nullptr. */
constexpr const ParameterDefinition* findParameterDefinition (std::string_view id) noexcept
{
    for (const auto& definition : parameterTable)
        if (id == definition.id)
            return &definition;

    return nullptr;
}
