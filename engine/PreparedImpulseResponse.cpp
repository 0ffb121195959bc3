#include "engine/PreparedImpulseResponse.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <functional>
#include <numeric>

namespace
{
    juce::AudioBuffer<float> decode (const void* wavData, size_t numBytes, size_t maximumFileFrames, double& fileRate)
    {
        juce::AudioFormatManager formats;
        formats.registerBasicFormats();
        std::unique_ptr<juce::AudioFormatReader> reader (
            formats.createReaderFor (std::make_unique<juce::MemoryInputStream> (wavData, numBytes, false)));

        if (reader == nullptr)
            return {};

        const auto fileLength = (size_t) reader->lengthInSamples;
        const auto lengthToLoad = maximumFileFrames == 0 ? fileLength : juce::jmin (maximumFileFrames, fileLength);
        juce::AudioBuffer<float> decoded (juce::jlimit (1, 2, (int) reader->numChannels), (int) lengthToLoad);
        reader->read (decoded.getArrayOfWritePointers(), decoded.getNumChannels(), 0, decoded.getNumSamples());
        fileRate = reader->sampleRate;
        return decoded;
    }

    juce::AudioBuffer<float> resample (const juce::AudioBuffer<float>& taps, double fromRate, double toRate)
    {
        if (std::equal_to<double>() (fromRate, toRate))
            return taps;

        const auto factorReading = fromRate / toRate;
        juce::AudioBuffer<float> original = taps;
        juce::MemoryAudioSource memorySource (original, false);
        juce::ResamplingAudioSource resamplingSource (&memorySource, false, taps.getNumChannels());

        const auto finalSize = juce::roundToInt (juce::jmax (1.0, taps.getNumSamples() / factorReading));
        resamplingSource.setResamplingRatio (factorReading);
        resamplingSource.prepareToPlay (finalSize, fromRate);

        juce::AudioBuffer<float> result (taps.getNumChannels(), finalSize);
        resamplingSource.getNextAudioBlock ({ &result, 0, result.getNumSamples() });
        return result;
    }

    void normalise (juce::AudioBuffer<float>& taps)
    {
        const auto numSamples = taps.getNumSamples();
        const auto channels = taps.getArrayOfWritePointers();
        float maximumEnergy = 0.0f;

        for (int ch = 0; ch < taps.getNumChannels(); ++ch)
        {
            const float energy = std::accumulate (channels[ch], channels[ch] + numSamples, 0.0f,
                                                  [] (float sum, float sample) { return sum + sample * sample; });
            maximumEnergy = juce::jmax (maximumEnergy, energy);
        }

        const float factor = maximumEnergy < 1e-8f ? 1.0f : 0.125f / std::sqrt (maximumEnergy);

        for (int ch = 0; ch < taps.getNumChannels(); ++ch)
            juce::FloatVectorOperations::multiply (channels[ch], factor, numSamples);
    }
}

namespace PreparedImpulseResponse
{
    juce::AudioBuffer<float> load (const void* wavData, size_t numBytes, size_t maximumFileFrames, double sampleRate)
    {
        double fileRate = 0.0;
        auto taps = decode (wavData, numBytes, maximumFileFrames, fileRate);

        if (taps.getNumSamples() == 0)
            return {};

        auto resampled = resample (taps, fileRate, sampleRate);
        normalise (resampled);
        return resampled;
    }
}
