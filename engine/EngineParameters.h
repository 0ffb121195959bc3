#pragma once

/** The parameter values the engine works from, copied from the host's parameters at the start of a block.

    Plain values as the parameters hold them: normalised (0 to 1) for the pedal's controls, the switches, Mix and
    Noise Gate; decibels for the two gains; the circuit type as its number. `changed` tells whether any parameter
    was written since the last block: only then does the engine take the values over and recompute its
    coefficients. HQ is looked at on every block, whatever `changed` says.
*/
struct EngineParameters
{
    bool changed = true;
    float hq = 0.0f;

    float power = 1.0f;
    int circuitType = 0;
    float toneLow = 0.5f;
    float toneHigh = 0.5f;
    float dist = 0.5f;
    float level = 0.5f;
    float inputGainDb = 0.0f;
    float outputGainDb = 0.0f;
    float bypassDistortion = 0.0f;
    float noiseGate = 0.0f;
    float mix = 1.0f;

    /** The tone values came with a whole restored state (a preset, the host's project) since the last block. They
        stand as restored even if the same state leaves a circuit that pinned the tone controls. */
    bool toneControlsRestored = false;
};
