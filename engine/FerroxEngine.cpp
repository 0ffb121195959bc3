// The engine's frame: preparation, the dry copy, the latency-aligned dry/wet blend under Power and Mix, and the
// noise gate at the very end. The three entry points that design, update and run the circuits are in
// EngineEntryPoints.cpp.

#include "engine/FerroxEngine.h"

#include "engine/OutputCeiling.h"

#include <functional>

FerroxEngine::FerroxEngine (EngineFeedback& feedbackTarget)
    : feedback (feedbackTarget)
{
    oversampling = std::make_unique<juce::dsp::Oversampling<float>> (2);
    oversampling->addOversamplingStage (juce::dsp::Oversampling<float>::filterHalfBandPolyphaseIIR,
                                        0.06f, -70.0f, 0.075f, -60.0f);
    oversampling->setUsingIntegerLatency (false);
}

FerroxEngine::~FerroxEngine() = default;

bool FerroxEngine::prepare (double hostRate, int maximumBlockSize, int numChannels)
{
    dryBuffer.setSize (2, maximumBlockSize);
    oversampling->initProcessing (static_cast<size_t> (maximumBlockSize));
    convolution.prepare (hostRate, maximumBlockSize, juce::jmax (1, numChannels));

    const bool rateChanged = std::not_equal_to<double>() (hostRate, lastSampleRate);
    lastSampleRate = hostRate;

    // Everything an HQ switch needs is made here, for both design rates, so that the switch on the audio thread
    // only swaps prepared data: the diode tables and the dry delay's storage.
    for (auto& line : dryDelays)
        line.reserve (static_cast<int> (0.01 * hostRate * 2.0));

    if (! diodeTables[0].isBuiltFor (hostRate))
        diodeTables[0].build (hostRate);

    if (! diodeTables[1].isBuiltFor (hostRate * 2.0))
        diodeTables[1].build (hostRate * 2.0);

    return rateChanged;
}

double FerroxEngine::getDesignRate() const noexcept
{
    return oversamplingEnabled ? lastSampleRate * 2.0 : lastSampleRate;
}

void FerroxEngine::reset()
{
    oversampling->reset();
    convolution.reset();
}

void FerroxEngine::settleOnSilence() noexcept
{
    for (auto& gate : gates)
        gate.settleOnSilence();

    for (auto& circuit : circuits)
        circuit.settleOnSilence();
}

void FerroxEngine::process (juce::AudioBuffer<float>& buffer, int numProcessedChannels)
{
    // After the block's values are applied, so that the blockers settle on the tables of the circuit that plays.
    if (silenceSettlingPending)
    {
        settleOnSilence();
        silenceSettlingPending = false;
    }

    // Keep the storage: resizing within the prepared size must not allocate on the audio thread.
    dryBuffer.makeCopyOf (buffer, true);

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

    if (distortionBypassed)
        applyOutputCeiling (buffer, numProcessedChannels);
}

void FerroxEngine::blendDryAndWet (juce::AudioBuffer<float>& buffer, int numProcessedChannels)
{
    const int numSamples = buffer.getNumSamples();

    // While oversampling, the dry signal is delayed by exactly the latency the host compensates, so that Power off
    // gives the input back unchanged. The wet signal lags by the oversampler's own, fractional latency: the two
    // differ by less than half a sample. Without oversampling the delay lines rest: an HQ switch prepares them
    // again from silence.
    const int dryDelay = oversamplingEnabled ? reportedLatency : 0;

    // The crossfades' states stay in registers for the whole block.
    using Smoother = OnePoleSmoother::Lanes<OneLane>;
    Smoother mix = Smoother::of ({ &mixSmoother }), power = Smoother::of ({ &powerSmoother });

    const auto blend = [&] (int n, const float (&dry)[2])
    {
        const float s = mix.step();
        const float u = power.step();

        for (int ch = 0; ch < numProcessedChannels; ++ch)
        {
            auto* samples = buffer.getWritePointer (ch);
            const float wet = samples[n];
            samples[n] = (1.0f - u) * dry[ch] + u * ((1.0f - s) * dry[ch] + s * wet);
        }
    };

    if (dryDelay > 0)
    {
        for (int n = 0; n < numSamples; ++n)
        {
            float dry[2] {};

            for (int ch = 0; ch < numProcessedChannels; ++ch)
                dry[ch] = dryDelays[(size_t) ch].read (dryDelay);

            for (int ch = 0; ch < numProcessedChannels; ++ch)
                dryDelays[(size_t) ch].write (dryBuffer.getSample (ch, n));

            blend (n, dry);
        }
    }
    else
    {
        for (int n = 0; n < numSamples; ++n)
        {
            float dry[2] {};

            for (int ch = 0; ch < numProcessedChannels; ++ch)
                dry[ch] = dryBuffer.getSample (ch, n);

            blend (n, dry);
        }
    }

    mix.storeIn ({ &mixSmoother });
    power.storeIn ({ &powerSmoother });
}

void FerroxEngine::applyNoiseGate (juce::AudioBuffer<float>& buffer, int numProcessedChannels)
{
    const int numSamples = buffer.getNumSamples();

    // The dry copy is not needed after the blend: each channel's key (the dry input, high-passed) replaces it. The
    // channels' filters advance in the same loop so that their two recursions overlap, their states held in
    // registers for the whole block.
    auto* const* keysToMake = dryBuffer.getArrayOfWritePointers();
    using KeyFilter = TptOnePole::Lanes<OneLane>;
    KeyFilter keyFilters[] = { KeyFilter::of ({ &gateKeyFilters[0] }), KeyFilter::of ({ &gateKeyFilters[1] }) };

    for (int n = 0; n < numSamples; ++n)
    {
        for (int ch = 0; ch < numProcessedChannels; ++ch)
        {
            const float dry = keysToMake[ch][n];
            keysToMake[ch][n] = dry - keyFilters[ch].lowpass (dry);
        }
    }

    keyFilters[0].storeIn ({ &gateKeyFilters[0] });
    keyFilters[1].storeIn ({ &gateKeyFilters[1] });

    KeyedNoiseGate* channelGates[] = { &gates[0], &gates[1] };
    const float* keys[] = { dryBuffer.getReadPointer (0), dryBuffer.getReadPointer (1) };
    KeyedNoiseGate::processBlocks (channelGates, keys, buffer.getArrayOfWritePointers(), numProcessedChannels, numSamples);
}

void FerroxEngine::applyOutputCeiling (juce::AudioBuffer<float>& buffer, int numProcessedChannels)
{
    for (int ch = 0; ch < numProcessedChannels; ++ch)
    {
        auto* samples = buffer.getWritePointer (ch);

        for (int n = 0; n < buffer.getNumSamples(); ++n)
            samples[n] = OutputCeiling::apply (samples[n]);
    }
}
