// The real-time frame: the host's calls turned into the engine's sequence. Preparation, the parameter values
// handed to the engine once per block, the slicing of over-long blocks, and what the engine reports back.

#include "plugin/PluginProcessor.h"

#include <functional>

void FerroxAudioProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    const int maxBlock = juce::jmax (1, maximumExpectedSamplesPerBlock);
    const int numChannels = juce::jmin (getMainBusNumInputChannels(), getMainBusNumOutputChannels());

    preparedMaximumBlockSize = maxBlock;
    const bool rateChanged = engine.prepare (sampleRate, maxBlock, numChannels);

    // Nothing is sent to the host from here. JUCE's VST3 wrapper reports a value sent now as an output parameter
    // change at the next process call, which comes after the host has restored its project or set a value of its
    // own; any value sent here could only replace that newer value with an older one. The host already reads the
    // current values from the plug-in; the engine, designed anew, takes all of them at once.
    if (firstPrepare || rateChanged)
    {
        prepareEngine();
        parametersChanged = true;
        updateEngine();
        reset();

        // A freshly designed engine plays its first note as it would after a pause, not from the start values of
        // its gates and circuits.
        engine.startFromSilence();
        firstPrepare = false;
    }

    // The host asks for the latency once prepared, before the first block switches the engine to the values.
    latencyChanged (getLatencyForCurrentValues());
}

int FerroxAudioProcessor::getLatencyForCurrentValues() const
{
    return engine.latencyFor (hq->getValue() >= 0.5f);
}

void FerroxAudioProcessor::releaseResources()
{
}

void FerroxAudioProcessor::reset()
{
    engine.reset();
}

void FerroxAudioProcessor::prepareEngine()
{
    engine.prepareEngine (engine.getDesignRate());
}

void FerroxAudioProcessor::updateEngine()
{
    auto& p = engineParameters;
    p.hq = hq->getValue();

    // Take the flag before reading the values: a host change that lands during this update raises it again and
    // is applied by the next block instead of being lost.
    p.changed = parametersChanged.exchange (false, std::memory_order_relaxed);

    if (p.changed)
    {
        p.toneControlsRestored = toneControlsRestored.exchange (false, std::memory_order_relaxed);
        p.power = power->getValue();
        p.circuitType = circuitType->getDenormalisedInt();
        p.toneLow = toneLow->getValue();
        p.toneHigh = toneHigh->getValue();
        p.dist = dist->getValue();
        p.level = level->getValue();
        p.inputGainDb = inputGainParameter->getDenormalisedValue();
        p.outputGainDb = outputGainParameter->getDenormalisedValue();
        p.bypassDistortion = bypassDistortion->getValue();
        p.noiseGate = noiseGate->getValue();
        p.mix = mix->getValue();
    }

    engine.updateEngine (p);
}

void FerroxAudioProcessor::circuitTypeApplied (int type, const char*)
{
    activeCircuitType.store (type, std::memory_order_relaxed);
}

void FerroxAudioProcessor::latencyChanged (int samples)
{
    if (samples != getLatencySamples())
        setLatencySamples (samples);
}

void FerroxAudioProcessor::moveToneControls (float newToneLow, float newToneHigh)
{
    // Tell the host only when this changes something, so the engine's own writes settle after one more update.
    if (std::not_equal_to<float>() (toneLow->getValue(), newToneLow))
        toneLow->setValueNotifyingHost (newToneLow);

    if (std::not_equal_to<float>() (toneHigh->getValue(), newToneHigh))
        toneHigh->setValueNotifyingHost (newToneHigh);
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

    const bool stereo = (ins == 2 && outs == 2 && buffer.getNumChannels() >= 2);
    engine.process (buffer, stereo ? 2 : 1);
}

void FerroxAudioProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    if (buffer.hasBeenCleared())
        return;

    for (int ch = getTotalNumInputChannels(); ch < juce::jmin (getTotalNumOutputChannels(), buffer.getNumChannels()); ++ch)
        buffer.clear (ch, 0, buffer.getNumSamples());
}
