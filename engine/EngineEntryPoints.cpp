// The distortion engine's three entry points: design for a rate, transfer the parameters once per block, and run
// one block through oversampling, the two pedal circuits and the impulse-response stage.

#include "plugin/PluginProcessor.h"

#include "engine/CircuitTypes.h"
#include "engine/filters/FilterLimits.h"

#include <cmath>
#include <functional>

namespace
{
    float decibelsToGain (float decibels)
    {
        return decibels > -100.0f ? exp10f (0.05f * decibels) : 0.0f;
    }

    /** Noise Gate's exponential taper from -100 dB at 0 to -10 dB at 1, as a linear threshold. */
    float gateThresholdFor (float v)
    {
        const float e = ((std::pow (3.4489799f, v) * 0.4083333f - 0.4083333f) * -0.9f + 1.0f) * -100.0f / 20.0f;
        return exp10f (e);
    }
}

const DiodeTableBank& FerroxAudioProcessor::tablesForDesignRate (double designRate) const
{
    return diodeTables[1].isBuiltFor (designRate) ? diodeTables[1] : diodeTables[0];
}

void FerroxAudioProcessor::prepareEngine (double designRate)
{
    const double hostRate = oversamplingEnabled ? designRate / 2.0 : designRate;
    const auto& tables = tablesForDesignRate (designRate);

    for (size_t ch = 0; ch < 2; ++ch)
    {
        dryDelays[ch].prepare (static_cast<int> (0.01 * designRate));

        gateKeyFilters[ch].setSampleRate (hostRate);
        gateKeyFilters[ch].setCutoff (std::min (static_cast<double> (maxFilterFrequency (hostRate)), 312.0));

        gates[ch].prepare (hostRate);
        circuits[ch].prepare (designRate, activeCircuitType.load (std::memory_order_relaxed), tables);
    }

    powerSmoother.prepare (designRate);
    mixSmoother.prepare (designRate);
}

void FerroxAudioProcessor::updateEngine()
{
    const bool hqOn = hq->getValue() >= 0.5f;

    if (hqOn != oversamplingEnabled)
    {
        oversamplingEnabled = hqOn;
        oversampling->reset();
        prepareEngine (hqOn ? lastSampleRate * 2.0 : lastSampleRate);
    }

    // Take the flag before reading the values: a host change that lands during this update raises it again and
    // is applied by the next block instead of being lost.
    if (! parametersChanged.exchange (false, std::memory_order_relaxed))
        return;

    powerSmoother.target = power->getValue();

    const int type = circuitType->getDenormalisedInt();

    // The SWEDE circuit has no tone controls: pin both at their maximum, and tell the host only when that
    // changes something, so the engine's own writes settle after one more update.
    if (type == 3)
    {
        if (std::not_equal_to<float>() (toneLow->getValue(), 1.0f))
            toneLow->setValueNotifyingHost (1.0f);

        if (std::not_equal_to<float>() (toneHigh->getValue(), 1.0f))
            toneHigh->setValueNotifyingHost (1.0f);
    }

    if (type != appliedCircuitType)
    {
        const auto& tables = tablesForDesignRate (circuits[0].getSampleRate());
        circuits[0].setCircuitType (type, tables);
        circuits[1].setCircuitType (type, tables);
        activeCircuitType.store (type, std::memory_order_relaxed);
        circuitName.store (circuits[0].getName(), std::memory_order_relaxed);

        if (appliedCircuitType == 3)
        {
            if (std::not_equal_to<float>() (toneLow->getValue(), savedToneLow))
                toneLow->setValueNotifyingHost (savedToneLow);

            if (std::not_equal_to<float>() (toneHigh->getValue(), savedToneHigh))
                toneHigh->setValueNotifyingHost (savedToneHigh);
        }

        if (type == 1 || type == 3)
            loadImpulseResponse (type);

        appliedCircuitType = type;
        circuitNameChanged.store (true, std::memory_order_relaxed);

        for (auto& circuit : circuits)
            circuit.armFadeIn();
    }

    if (type != 3)
    {
        savedToneLow = toneLow->getValue();
        savedToneHigh = toneHigh->getValue();
    }

    const bool distortionBypassed = std::not_equal_to<float>() (bypassDistortion->getValue(), 0.0f);
    inputGain = decibelsToGain (inputGainParameter->getDenormalisedValue());
    outputGain = decibelsToGain (outputGainParameter->getDenormalisedValue());

    for (auto& circuit : circuits)
    {
        circuit.setDistortionBypassed (distortionBypassed);
        circuit.setControls (dist->getValue(), toneLow->getValue(), toneHigh->getValue(), level->getValue());
        circuit.setGains (inputGain, outputGain);
    }

    const float gateValue = noiseGate->getValue();
    gateEnabled = gateValue > 0.001f;

    const float threshold = gateThresholdFor (gateValue);

    for (auto& gate : gates)
        gate.setThreshold (threshold);

    mixSmoother.target = mix->getValue();
}

void FerroxAudioProcessor::updateReportedLatency()
{
    const int latency = oversamplingEnabled
                            ? static_cast<int> (std::nearbyint (oversampling->getLatencyInSamples()))
                            : 0;

    if (latency != getLatencySamples())
        setLatencySamples (latency);
}

void FerroxAudioProcessor::processEngine (juce::dsp::AudioBlock<float> block)
{
    const juce::ScopedNoDenormals noDenormals;

    updateReportedLatency();

    auto workBlock = oversamplingEnabled ? oversampling->processSamplesUp (block) : block;

    const auto numWorkSamples = workBlock.getNumSamples();

    if (workBlock.getNumChannels() >= 2)
    {
        // Both channels advance together; the result is bit for bit that of one processSample per channel.
        PedalCircuit::processPair (circuits[0], circuits[1], workBlock.getChannelPointer (0),
                                   workBlock.getChannelPointer (1), static_cast<int> (numWorkSamples));
    }
    else if (workBlock.getNumChannels() == 1)
    {
        auto& circuit = circuits[0];
        auto* samples = workBlock.getChannelPointer (0);

        for (size_t n = 0; n < numWorkSamples; ++n)
            samples[n] = circuit.processSample (samples[n]);
    }

    if (oversamplingEnabled)
        oversampling->processSamplesDown (block);

    const int type = activeCircuitType.load (std::memory_order_relaxed);

    if (type == 1 || type == 3)
        convolution.process (block);
}

void FerroxAudioProcessor::loadImpulseResponse (int type)
{
    // Both responses were prepared for the host rate in prepareToPlay: choosing one allocates nothing, and it
    // runs from the next sample on, from silence, as the circuit fades in after the switch.
    convolution.select (type == 1 ? ImpulseResponses::Response::a : ImpulseResponses::Response::b);
}
