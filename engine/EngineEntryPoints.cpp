// The distortion engine's three entry points: design for a rate, transfer the parameters once per block, and run
// one block through oversampling, the two pedal circuits and the impulse-response stage.

#include "engine/FerroxEngine.h"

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

const DiodeTableBank& FerroxEngine::tablesForDesignRate (double designRate) const
{
    return diodeTables[1].isBuiltFor (designRate) ? diodeTables[1] : diodeTables[0];
}

void FerroxEngine::prepareEngine (double designRate)
{
    const double hostRate = oversamplingEnabled ? designRate / 2.0 : designRate;
    const auto& tables = tablesForDesignRate (designRate);

    for (size_t ch = 0; ch < 2; ++ch)
    {
        dryDelays[ch].prepare (static_cast<int> (0.01 * designRate));

        gateKeyFilters[ch].setSampleRate (hostRate);
        gateKeyFilters[ch].setCutoff (std::min (static_cast<double> (maxFilterFrequency (hostRate)), 312.0));

        gates[ch].prepare (hostRate);
        circuits[ch].prepare (designRate, activeCircuitType, tables);
    }

    powerSmoother.prepare (designRate);
    mixSmoother.prepare (designRate);
}

void FerroxEngine::updateEngine (const EngineParameters& parameters)
{
    const bool hqOn = parameters.hq >= 0.5f;

    if (hqOn != oversamplingEnabled)
    {
        oversamplingEnabled = hqOn;
        oversampling->reset();
        prepareEngine (getDesignRate());
    }

    if (! parameters.changed)
        return;

    powerSmoother.target = parameters.power;

    const int type = parameters.circuitType;
    const CircuitType& variant = circuitVariant (type);
    float toneLow = parameters.toneLow;
    float toneHigh = parameters.toneHigh;

    // A circuit without tone controls pins both at their maximum; the owner tells the host, which settles after
    // one more update.
    if (variant.pinsToneControls)
    {
        feedback.moveToneControls (1.0f, 1.0f);
        toneLow = 1.0f;
        toneHigh = 1.0f;
    }

    if (type != appliedCircuitType)
    {
        const auto& tables = tablesForDesignRate (circuits[0].getSampleRate());
        circuits[0].setCircuitType (type, tables);
        circuits[1].setCircuitType (type, tables);
        activeCircuitType = type;
        feedback.circuitTypeApplied (type, circuits[0].getName());

        // Leaving a circuit that pinned the tone controls gives them back the values they had before it, unless
        // newer values have arrived since: a restored state, or the host moving one off the pinned maximum.
        if (appliedCircuitType >= 0 && circuitVariant (appliedCircuitType).pinsToneControls
            && ! variant.pinsToneControls && ! parameters.toneControlsRestored)
        {
            const std::equal_to<float> pinned;
            toneLow = pinned (parameters.toneLow, 1.0f) ? savedToneLow : parameters.toneLow;
            toneHigh = pinned (parameters.toneHigh, 1.0f) ? savedToneHigh : parameters.toneHigh;
            feedback.moveToneControls (toneLow, toneHigh);
        }

        if (variant.impulseResponse != CircuitImpulseResponse::none)
            loadImpulseResponse (variant.impulseResponse);

        appliedCircuitType = type;

        for (auto& circuit : circuits)
            circuit.armFadeIn();
    }

    if (! variant.pinsToneControls)
    {
        savedToneLow = toneLow;
        savedToneHigh = toneHigh;
    }

    distortionBypassed = std::not_equal_to<float>() (parameters.bypassDistortion, 0.0f);
    inputGain = decibelsToGain (parameters.inputGainDb);
    outputGain = decibelsToGain (parameters.outputGainDb);

    for (auto& circuit : circuits)
    {
        circuit.setDistortionBypassed (distortionBypassed);
        circuit.setControls (parameters.dist, toneLow, toneHigh, parameters.level);
        circuit.setGains (inputGain, outputGain);
    }

    gateEnabled = parameters.noiseGate > 0.001f;

    const float threshold = gateThresholdFor (parameters.noiseGate);

    for (auto& gate : gates)
        gate.setThreshold (threshold);

    mixSmoother.target = parameters.mix;
}

int FerroxEngine::latencyFor (bool hqOn) const noexcept
{
    return hqOn ? static_cast<int> (std::nearbyint (oversampling->getLatencyInSamples())) : 0;
}

void FerroxEngine::updateReportedLatency()
{
    const int latency = latencyFor (oversamplingEnabled);

    if (latency != reportedLatency)
    {
        reportedLatency = latency;
        feedback.latencyChanged (latency);
    }
}

void FerroxEngine::processEngine (juce::dsp::AudioBlock<float> block)
{
    const juce::ScopedNoDenormals noDenormals;

    updateReportedLatency();

    auto workBlock = oversamplingEnabled ? oversampling->processSamplesUp (block) : block;

    const auto numWorkSamples = workBlock.getNumSamples();

    if (workBlock.getNumChannels() >= 2)
    {
        // Both channels advance together; the result is bit for bit that of each channel run alone.
        PedalCircuit::processPair (circuits[0], circuits[1], workBlock.getChannelPointer (0),
                                   workBlock.getChannelPointer (1), static_cast<int> (numWorkSamples));
    }
    else if (workBlock.getNumChannels() == 1)
    {
        circuits[0].processBlock (workBlock.getChannelPointer (0), static_cast<int> (numWorkSamples));
    }

    if (oversamplingEnabled)
        oversampling->processSamplesDown (block);

    if (circuitVariant (activeCircuitType).impulseResponse != CircuitImpulseResponse::none)
        convolution.process (block);
}

void FerroxEngine::loadImpulseResponse (CircuitImpulseResponse response)
{
    // Both responses were prepared for the host rate in prepare(): choosing one allocates nothing, and it runs
    // from the next sample on, from silence, as the circuit fades in after the switch.
    convolution.select (response == CircuitImpulseResponse::responseA ? ImpulseResponses::Response::a
                                                                        : ImpulseResponses::Response::b);
}
