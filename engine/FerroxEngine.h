#pragma once

#include "engine/DiodeTableBank.h"
#include "engine/DryDelayLine.h"
#include "engine/EngineFeedback.h"
#include "engine/EngineParameters.h"
#include "engine/ImpulseResponseStage.h"
#include "engine/KeyedNoiseGate.h"
#include "engine/OnePoleSmoother.h"
#include "engine/PedalCircuit.h"
#include "engine/filters/TptOnePole.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <array>
#include <memory>
#include <optional>

/**
    The whole distortion engine of one plug-in instance, from a host block in to a host block out.

    It owns the two pedal circuits (one per channel) with their diode tables, the 2x oversampler, the
    impulse-response convolution, the dry signal's copy and delay lines, the Power and Mix crossfades and the two
    keyed noise gates. Its owner prepares it for a host rate, hands it the parameter values once per block and
    runs each block through process(); what the owner must pass on to the host (the applied circuit, the latency,
    tone controls pinned by a circuit) comes back through EngineFeedback.

    Only prepare() allocates: circuit and HQ switches point at tables and responses prepared there.
*/
class FerroxEngine
{
public:
    explicit FerroxEngine (EngineFeedback& feedbackTarget);
    ~FerroxEngine();

    /** Sizes everything for a host rate, blocks of up to maximumBlockSize samples and numChannels channels (1 or
        2): the dry copy, the oversampler, the convolution, the dry delays' storage, and the diode tables for both
        design rates. Allocates. Returns true when the rate differs from the previous call's; the engine is then
        designed for it only by the next prepareEngine. */
    bool prepare (double hostRate, int maximumBlockSize, int numChannels);

    /** Designs every stage for a design rate (getDesignRate()): dry delays, gate key filters, gates, circuits and
        crossfades. The crossfades restart from the dry signal and the circuits fade in. */
    void prepareEngine (double designRate);

    /** Makes the next block start from where a long silence leaves the noise gates and the circuits (their DC
        blockers, make-up glide and fade-in), for the circuit type and rate that block runs with. Without it a
        freshly prepared engine opens its gates late on the first note, lets the blockers settle onto the diode
        tables' offsets while it plays, and feeds the impulse response a note whose start is faded in. The designed
        crossfade from the dry signal (Power and Mix) still runs after every prepare. */
    void startFromSilence() noexcept { silenceSettlingPending = true; }

    /** The latency reported with HQ on or off: the oversampler's, rounded to whole samples, or none. Reads only. */
    int latencyFor (bool hqOn) const noexcept;

    /** The rate the circuits run at: the host rate, or twice it while HQ is on. */
    double getDesignRate() const noexcept;

    /** Takes one block's parameter values: an HQ switch redesigns at once; everything else is applied only when
        the values changed. */
    void updateEngine (const EngineParameters& parameters);

    /** One block, in place, on the buffer's first numProcessedChannels channels (1 or 2): the circuits with
        their oversampling and impulse response, the latency-aligned blend with the dry input under Power and
        Mix, the noise gate keyed by the dry input, and while Bypass Distortion is on the output's soft ceiling
        (OutputCeiling). */
    void process (juce::AudioBuffer<float>& buffer, int numProcessedChannels);

    /** Clears the oversampler's and the convolution's histories; the circuits, dry delays, crossfades and gates
        carry on. */
    void reset();

    int getActiveCircuitType() const noexcept { return activeCircuitType; }

    /** The impulse response the convolution runs while the active circuit is one with a response (none before
        the first such circuit has been chosen). */
    std::optional<ImpulseResponses::Response> getSelectedImpulseResponse() const noexcept { return convolution.getSelected(); }

private:
    void processEngine (juce::dsp::AudioBlock<float> block);
    void blendDryAndWet (juce::AudioBuffer<float>& buffer, int numProcessedChannels);
    void applyNoiseGate (juce::AudioBuffer<float>& buffer, int numProcessedChannels);
    void applyOutputCeiling (juce::AudioBuffer<float>& buffer, int numProcessedChannels);
    void loadImpulseResponse (CircuitImpulseResponse response);
    void updateReportedLatency();
    void settleOnSilence() noexcept;
    const DiodeTableBank& tablesForDesignRate (double designRate) const;

    EngineFeedback& feedback;

    // The frame around the circuits
    double lastSampleRate = 44100.0;
    juce::AudioBuffer<float> dryBuffer;
    std::array<DryDelayLine, 2> dryDelays;
    OnePoleSmoother powerSmoother;
    OnePoleSmoother mixSmoother;
    bool gateEnabled = false;
    bool silenceSettlingPending = false;
    std::array<TptOnePole, 2> gateKeyFilters;
    std::array<KeyedNoiseGate, 2> gates;

    // The circuits and what runs around them
    float inputGain = 1.0f;
    float outputGain = 1.0f;
    bool distortionBypassed = false;
    std::array<PedalCircuit, 2> circuits;
    std::array<DiodeTableBank, 2> diodeTables;   // [0] at the host rate, [1] at twice the host rate
    int activeCircuitType = 0;
    int appliedCircuitType = -1;
    float savedToneLow = 0.5f;
    float savedToneHigh = 0.5f;
    std::unique_ptr<juce::dsp::Oversampling<float>> oversampling;
    bool oversamplingEnabled = false;
    int reportedLatency = 0;
    ImpulseResponseStage convolution;

    JUCE_DECLARE_NON_COPYABLE (FerroxEngine)
};
