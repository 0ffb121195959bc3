#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstddef>

/**
    Turns an impulse-response WAV file into the taps the convolution runs at one sample rate: decoded, at most
    maximumFileFrames frames of the file kept (counted at the file's own rate) and at most two channels,
    resampled with JUCE's ResamplingAudioSource, then normalised so that the channel with the most energy has a
    sum of squares of 1 / 64 (0.125 / sqrt (energy), the energy summed in float in sample order).

    These are the steps, classes and arithmetic of juce::dsp::Convolution's own loader (with stereo on, trimming
    off and normalisation on), so the plug-in keeps the sound it had when it loaded its responses through JUCE,
    but runs them here, off the audio thread and on the caller's thread.

    Returns an empty buffer when the data cannot be decoded.
*/
namespace PreparedImpulseResponse
{
    juce::AudioBuffer<float> load (const void* wavData, size_t numBytes, size_t maximumFileFrames, double sampleRate);
}
