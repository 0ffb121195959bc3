#pragma once

#include "engine/DiodeTableBank.h"
#include "engine/ImpulseResponseStage.h"
#include "engine/KeyedNoiseGate.h"
#include "engine/OnePoleSmoother.h"
#include "engine/PedalCircuit.h"
#include "engine/filters/TptOnePole.h"
#include "newsfeed/KT_NewsfeedProcessor.h"
#include "plugin/DryDelayLine.h"
#include "plugin/KT_FactoryPresetSource.h"
#include "plugin/KT_NewFloatParameter.h"
#include "state/KT_PluginSettings.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include <array>
#include <atomic>
#include <memory>

/**
    The Ferrox Stomp processor: the object a host creates per plug-in instance.

    It owns the twelve parameters (through the AudioProcessor base), the real-time frame around the distortion
    engine (dry copy, latency-aligned dry/wet blend under Power and Mix, the noise gate), and the engine itself:
    two pedal circuits, the oversampler, the impulse-response convolution and two gates. The engine's three entry
    points are member functions defined in engine/EngineEntryPoints.cpp; the state document is in state/.

    It also lists the factory bank for LV2 hosts, whose preset menus come from the plug-in's description
    (state/FactoryPresetSource.cpp).
*/
class FerroxAudioProcessor : public juce::AudioProcessor,
                             public KT_FactoryPresetSource
{
public:
    FerroxAudioProcessor();
    ~FerroxAudioProcessor() override;

    //==============================================================================
    const juce::String getName() const override;

    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    void processBlockBypassed (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    void reset() override;
    using juce::AudioProcessor::processBlock;
    using juce::AudioProcessor::processBlockBypassed;

    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    //==============================================================================
    /** Fills a "Ferrox_Preset" element with the preset name, the version and every parameter. */
    void writeStateXml (juce::XmlElement& element);

    /** Applies a parsed state document; locked parameters keep their values. */
    void readStateXml (const juce::XmlElement& element);

    /** Parses a preset file and applies it when it holds a state document. */
    void loadPresetFile (const juce::String& path);

    juce::StringArray getFactoryPresetNames() const override;
    bool loadFactoryPreset (int index) override;

    /** The display name of the active circuit (the text of Circuit Type). */
    juce::String getCircuitName() const;

    /** Splits the product version into its major (0), minor (1) and revision (2) numbers. */
    static int getVersionComponent (int index);

    static constexpr int numParameterLockFlags = 100;

    //==============================================================================
    std::unique_ptr<KT_PluginSettings> settings;
    float currentPresetIndex = 0.0f;
    bool firstPrepare = true;
    juce::String presetName;
    int newCurrentWidth = 700;
    int newCurrentHeight = 540;

    KT_NewFloatParameter* power = nullptr;
    KT_NewFloatParameter* level = nullptr;
    KT_NewFloatParameter* toneLow = nullptr;
    KT_NewFloatParameter* toneHigh = nullptr;
    KT_NewFloatParameter* dist = nullptr;
    KT_NewFloatParameter* inputGainParameter = nullptr;
    KT_NewFloatParameter* outputGainParameter = nullptr;
    KT_NewFloatParameter* mix = nullptr;
    KT_NewFloatParameter* hq = nullptr;
    KT_NewFloatParameter* noiseGate = nullptr;
    KT_NewFloatParameter* circuitType = nullptr;
    KT_NewFloatParameter* bypassDistortion = nullptr;

    std::array<std::atomic<bool>, numParameterLockFlags> parameterLocks {};

    /** Name of the active circuit: a pointer to a constant string, swapped atomically by the engine update. */
    std::atomic<const char*> circuitName { "" };

private:
    //==============================================================================
    // Audio frame
    double lastSampleRate = 44100.0;
    int preparedMaximumBlockSize = 0;
    juce::AudioBuffer<float> dryBuffer;
    std::array<DryDelayLine, 2> dryDelays;
    OnePoleSmoother powerSmoother;
    OnePoleSmoother mixSmoother;
    bool gateEnabled = false;
    std::array<TptOnePole, 2> gateKeyFilters;
    std::array<KeyedNoiseGate, 2> gates;

    void processSlice (juce::AudioBuffer<float>& buffer);
    void blendDryAndWet (juce::AudioBuffer<float>& buffer, int numProcessedChannels);
    void applyNoiseGate (juce::AudioBuffer<float>& buffer, int numProcessedChannels);

    //==============================================================================
    // Engine (engine/EngineEntryPoints.cpp)
    float inputGain = 1.0f;
    float outputGain = 1.0f;
    std::array<PedalCircuit, 2> circuits;
    std::array<DiodeTableBank, 2> diodeTables;   // [0] at the host rate, [1] at twice the host rate
    std::atomic<int> activeCircuitType { 0 };
    int appliedCircuitType = -1;
    float savedToneLow = 0.5f;
    float savedToneHigh = 0.5f;
    std::unique_ptr<juce::dsp::Oversampling<float>> oversampling;
    bool oversamplingEnabled = false;
    ImpulseResponseStage convolution;

    void prepareEngine (double designRate);
    void updateEngine();
    void processEngine (juce::dsp::AudioBlock<float> block);
    void loadImpulseResponse (int type);
    void updateReportedLatency();
    const DiodeTableBank& tablesForDesignRate (double designRate) const;

public:
    //==============================================================================
    juce::uint32 constructionTime = 0;
    bool writingPresetFile = false;
    std::atomic<bool> parametersChanged { true };
    std::atomic<bool> circuitNameChanged { false };
    juce::uint32 lastStateRestoreTime = 0;
    int loadedMajorVersion = 0;
    int loadedMinorVersion = 0;
    int loadedRevisionVersion = 0;

    int getActiveCircuitType() const noexcept { return activeCircuitType.load (std::memory_order_relaxed); }

    /** The impulse response the convolution runs while the active circuit is one with a response (none before
        the first such circuit has been chosen). */
    std::optional<ImpulseResponses::Response> getSelectedImpulseResponse() const noexcept { return convolution.getSelected(); }

private:
    static BusesProperties makeBusesProperties();
    void createParameters();

public:
    /** The news feed service. Declared last, so that it is destroyed first: its thread stops before anything else
        of the instance goes. */
    quorvia::KT_NewsfeedProcessor newsfeed;

private:

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FerroxAudioProcessor)
};
