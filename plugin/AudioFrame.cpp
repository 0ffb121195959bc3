// The real-time frame around the distortion engine: preparation, the dry copy, the latency-aligned dry/wet blend
// under Power and Mix, and the noise gate at the very end.

#include "plugin/PluginProcessor.h"

#include <functional>

void FerroxAudioProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    const int maxBlock = juce::jmax (1, maximumExpectedSamplesPerBlock);
    const int numChannels = juce::jmin (getMainBusNumInputChannels(), getMainBusNumOutputChannels());

    preparedMaximumBlockSize = maxBlock;
    dryBuffer.setSize (2, maxBlock);
    oversampling->initProcessing (static_cast<size_t> (maxBlock));
    convolution.prepare (sampleRate, maxBlock, juce::jmax (1, numChannels));

    const bool rateChanged = std::not_equal_to<double>() (sampleRate, lastSampleRate);
    lastSampleRate = sampleRate;

    // Everything an HQ switch needs is made here, for both design rates, so that the switch on the audio thread
    // only swaps prepared data: the diode tables and the dry delay's storage.
    for (auto& line : dryDelays)
        line.reserve (static_cast<int> (0.01 * sampleRate * 2.0));

    if (! diodeTables[0].isBuiltFor (sampleRate))
        diodeTables[0].build (sampleRate);

    if (! diodeTables[1].isBuiltFor (sampleRate * 2.0))
        diodeTables[1].build (sampleRate * 2.0);

    // Nothing is sent to the host from here. JUCE's VST3 wrapper reports a value sent now as an output parameter
    // change at the next process call, which comes after the host has restored its project or set a value of its
    // own; any value sent here could only replace that newer value with an older one. The host already reads the
    // current values from the plug-in; the engine, designed anew, takes all of them at once.
    if (firstPrepare || rateChanged)
    {
        prepareEngine (oversamplingEnabled ? sampleRate * 2.0 : sampleRate);
        parametersChanged = true;
        updateEngine();
        reset();
        firstPrepare = false;
    }
}

void FerroxAudioProcessor::releaseResources()
{
}

void FerroxAudioProcessor::reset()
{
    oversampling->reset();
    convolution.reset();
}

void FerroxAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    // Without a prepareToPlay there is no engine and no dry delay to run: pass the audio through.
    if (preparedMaximumBlockSize == 0)
        return;

    const int numSamples = buffer.getNumSamples();

    if (numSamples <= preparedMaximumBlockSize)
    {
        processSlice (buffer);
        return;
    }

    // A host block beyond the prepared maximum would overrun the oversampler's buffers.
    for (int start = 0; start < numSamples; start += preparedMaximumBlockSize)
    {
        const int length = juce::jmin (preparedMaximumBlockSize, numSamples - start);
        juce::AudioBuffer<float> slice (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start, length);
        processSlice (slice);
    }
}

void FerroxAudioProcessor::processSlice (juce::AudioBuffer<float>& buffer)
{
    const int ins = getTotalNumInputChannels();
    const int outs = getTotalNumOutputChannels();
    const int numSamples = buffer.getNumSamples();

    if (! buffer.hasBeenCleared())
        for (int ch = juce::jmin (ins, 2); ch < juce::jmin (outs, buffer.getNumChannels()); ++ch)
            buffer.clear (ch, 0, numSamples);

    updateEngine();

    // Keep the storage: resizing within the prepared size must not allocate on the audio thread.
    dryBuffer.makeCopyOf (buffer, true);

    const bool stereo = (ins == 2 && outs == 2 && buffer.getNumChannels() >= 2);
    const int numProcessedChannels = stereo ? 2 : 1;

    juce::dsp::AudioBlock<float> block (buffer);
    processEngine (block.getSubsetChannelBlock (0, static_cast<size_t> (numProcessedChannels)));

    blendDryAndWet (buffer, numProcessedChannels);

    // The gate's gain, envelope and crest-factor trackers decay through the subnormal range in silence; flushing
    // them to zero changes nothing audible and keeps the silent blocks as cheap as the loud ones.
    if (gateEnabled)
    {
        const juce::ScopedNoDenormals noDenormals;
        applyNoiseGate (buffer, numProcessedChannels);
    }
}

void FerroxAudioProcessor::blendDryAndWet (juce::AudioBuffer<float>& buffer, int numProcessedChannels)
{
    const int numSamples = buffer.getNumSamples();
    const float latency = static_cast<float> (oversampling->getLatencyInSamples());

    for (int n = 0; n < numSamples; ++n)
    {
        float dry[2] {};

        for (int ch = 0; ch < numProcessedChannels; ++ch)
            dry[ch] = oversamplingEnabled ? dryDelays[(size_t) ch].read (latency) : dryBuffer.getSample (ch, n);

        for (int ch = 0; ch < numProcessedChannels; ++ch)
            dryDelays[(size_t) ch].write (dryBuffer.getSample (ch, n));

        const float s = mixSmoother.step();
        const float u = powerSmoother.step();

        for (int ch = 0; ch < numProcessedChannels; ++ch)
        {
            auto* samples = buffer.getWritePointer (ch);
            const float wet = samples[n];
            samples[n] = (1.0f - u) * dry[ch] + u * ((1.0f - s) * dry[ch] + s * wet);
        }
    }
}

void FerroxAudioProcessor::applyNoiseGate (juce::AudioBuffer<float>& buffer, int numProcessedChannels)
{
    const int numSamples = buffer.getNumSamples();

    for (int ch = 0; ch < numProcessedChannels; ++ch)
    {
        auto& keyFilter = gateKeyFilters[(size_t) ch];
        auto& gate = gates[(size_t) ch];
        const auto* dry = dryBuffer.getReadPointer (ch);
        auto* samples = buffer.getWritePointer (ch);

        for (int n = 0; n < numSamples; ++n)
        {
            const float key = dry[n] - keyFilter.processLowpass (dry[n]);
            samples[n] = gate.process (key, samples[n]);
        }
    }
}

void FerroxAudioProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    if (buffer.hasBeenCleared())
        return;

    for (int ch = getTotalNumInputChannels(); ch < juce::jmin (getTotalNumOutputChannels(), buffer.getNumChannels()); ++ch)
        buffer.clear (ch, 0, buffer.getNumSamples());
}
