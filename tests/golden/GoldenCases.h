#pragma once

// Stored outputs of the engine for a fixed set of settings and a fixed input. They pin the engine's output bit for
// bit while its code moves: a change of arithmetic order, of a rounding or of the call sequence shows up as a
// differing sample. See tests/golden/README.md for the format and for how to regenerate them.

#include <juce_audio_basics/juce_audio_basics.h>

#include <functional>
#include <string>
#include <vector>

namespace Golden
{
    /** The controls of one run: normalised values for the 0..1 controls, decibels for the two gains, and the
        circuit type's number. Every value converts to and from the parameters' ranges without rounding. */
    struct Controls
    {
        float power = 1.0f;
        float level = 0.5f;
        float toneLow = 0.5f;
        float toneHigh = 0.5f;
        float dist = 0.5f;
        float inputGainDb = 0.0f;
        float outputGainDb = 0.0f;
        float mix = 1.0f;
        bool hq = false;
        float noiseGate = 0.0f;
        int circuitType = 0;
        bool bypassDistortion = false;
    };

    struct Case
    {
        std::string name;
        double sampleRate = 44100.0;
        int numChannels = 2;
        int blockSize = 256;
        Controls controls;
    };

    /** Every stored case: each circuit type with HQ off and on, and settings that reach the paths defaults miss. */
    const std::vector<Case>& cases();

    /** Length of every run, in samples per channel. */
    constexpr int numSamples = 5000;

    /** The input of one channel: plucked strings (a Karplus-Strong loop excited by noise) and a noise burst,
        made with integer noise and single-precision adds and multiplies only, so it is the same everywhere. */
    std::vector<float> input (int channel);

    /** Runs a case's input through processBlock in blocks of the case's size (the last one shorter) and returns
        the output channel after channel, as the stored files hold it. */
    std::vector<float> runInBlocks (const Case& c, const std::function<void (juce::AudioBuffer<float>&)>& processBlock);

    /** The stored output of a case, channel after channel; empty when there is no file. */
    std::vector<float> readStored (const Case& c);

    /** Writes a case's output as its stored file (the regenerate switch). */
    bool writeStored (const Case& c, const std::vector<float>& output);

    /** True when FERROX_REGENERATE_GOLDEN is set to 1: the tests write the outputs instead of comparing. */
    bool regenerating();

    /** Empty when both hold the same bits; otherwise where and how much they differ. */
    std::string compare (const std::vector<float>& expected, const std::vector<float>& actual);
}
