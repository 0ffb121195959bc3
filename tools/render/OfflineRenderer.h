#pragma once

#include "RenderOptions.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <functional>

class FerroxAudioProcessor;

/** Levels of a rendered buffer, in dBFS. */
struct RenderLevels
{
    float peakDb = -200.0f;
    float rmsDb = -200.0f;
};

/** What a render produced, for the report line. */
struct RenderResult
{
    int compensatedLatency = 0;
    int numFrames = 0;
    int numChannels = 0;
    double sampleRate = 0.0;
    RenderLevels levels;
};

/**
    Runs the plug-in's processor in-process over an audio file, the way a running host would: prepare, parameters
    after the first prepare, half a second of silence for the pedal to settle, then the file in blocks of a fixed
    size, latency compensated. The processor is one that leaves the user's settings, presets and news alone, so a
    render starts from the defaults on every machine. Nothing is written unless the whole render succeeds.
*/
class OfflineRenderer
{
public:
    explicit OfflineRenderer (RenderOptions options);

    /** Renders; on failure returns false and fills error with a one-line message. */
    bool run (RenderResult& result, juce::String& error);

    static RenderLevels measure (const juce::AudioBuffer<float>& buffer);

    /** Called on the rendering thread after every block with the fraction of the audio rendered so far. */
    std::function<void (double fractionDone)> onProgress;

private:
    RenderOptions options;
};
