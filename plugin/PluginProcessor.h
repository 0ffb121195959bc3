#pragma once

#include "engine/FerroxEngine.h"
#include "newsfeed/KT_NewsfeedProcessor.h"
#include "plugin/KT_FactoryPresetSource.h"
#include "plugin/KT_LatencySource.h"
#include "plugin/KT_NewFloatParameter.h"
#include "state/KT_PluginSettings.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <functional>
#include <memory>

/**
    The Ferrox Stomp processor: the object a host creates per plug-in instance.

    It owns the twelve parameters (through the AudioProcessor base), the state, the presets, the editor and the
    news feed, and the distortion engine (FerroxEngine), which it only sequences: once per block it copies the
    parameter values into the engine and runs the block through it; what the engine decides on its own (the
    applied circuit, the latency, the tone controls a circuit pins) comes back through EngineFeedback and is
    passed on to the host and the editor. The state document is in state/.

    It also lists the factory bank for LV2 hosts, whose preset menus come from the plug-in's description
    (state/FactoryPresetSource.cpp), and tells them the latency of its values before a block has applied them.
*/
class FerroxAudioProcessor : public juce::AudioProcessor,
                             public KT_FactoryPresetSource,
                             public KT_LatencySource,
                             private EngineFeedback
{
public:
    /** How an instance is set up beyond its audio. */
    struct Options
    {
        /** Read or write the settings file, put the factory presets in place and start from the INIT preset. */
        bool useUserFiles = true;

        /** Start the news feed (one request to the news service per instance). */
        bool fetchNews = true;

        /** Makes the editor; an instance without one has no editor. */
        std::function<juce::AudioProcessorEditor* (FerroxAudioProcessor&)> createEditor;

        /** What offline tools and tests use: the defaults for every parameter, no files read or written, no news
            request and no editor, so that the instance sounds the same on every machine. */
        static Options withoutUserFiles();
    };

    /** The instance a host gets from createPluginFilter: the user's settings and presets, the news feed and the
        editor. Defined with createPluginFilter in plugin/entry/, which links the editor. */
    FerroxAudioProcessor();

    explicit FerroxAudioProcessor (Options instanceOptions);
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

    /** A preset sets every parameter but HQ, which only a host restoring its project switches. */
    bool presetsSetParameter (int parameterIndex) const override;

    /** HQ's latency while HQ is on, before a block has switched the engine to it. */
    int getLatencyForCurrentValues() const override;

    /** The circuit the Circuit Type parameter selects (0 to 8), whether or not a block has applied it yet: what the
        editor and the host's text show. */
    int getSelectedCircuitType() const noexcept;

    /** The display name of the selected circuit (the text of Circuit Type). */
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

private:
    //==============================================================================
    // Audio frame (plugin/AudioFrame.cpp): the engine's three entry points as the host's calls sequence them
    int preparedMaximumBlockSize = 0;
    EngineParameters engineParameters;
    FerroxEngine engine { *this };
    std::atomic<int> activeCircuitType { 0 };

    void processSlice (juce::AudioBuffer<float>& buffer);
    void prepareEngine();
    void updateEngine();

    // EngineFeedback
    void circuitTypeApplied (int type, const char* name) override;
    void latencyChanged (int samples) override;
    void moveToneControls (float newToneLow, float newToneHigh) override;

public:
    //==============================================================================
    juce::uint32 constructionTime = 0;
    bool writingPresetFile = false;
    std::atomic<bool> parametersChanged { true };

    // Raised by a state restore, taken by the next update: the restored tone values outrank the ones the engine
    // kept from before a tone-pinning circuit.
    std::atomic<bool> toneControlsRestored { false };
    juce::uint32 lastStateRestoreTime = 0;
    int loadedMajorVersion = 0;
    int loadedMinorVersion = 0;
    int loadedRevisionVersion = 0;

    int getActiveCircuitType() const noexcept { return activeCircuitType.load (std::memory_order_relaxed); }

    /** The impulse response the convolution runs while the active circuit is one with a response (none before
        the first such circuit has been chosen). */
    std::optional<ImpulseResponses::Response> getSelectedImpulseResponse() const noexcept { return engine.getSelectedImpulseResponse(); }

private:
    static BusesProperties makeBusesProperties();
    void createParameters();

    const Options options;

public:
    /** The news feed service. Declared last, so that it is destroyed first: its thread stops before anything else
        of the instance goes. */
    quorvia::KT_NewsfeedProcessor newsfeed;

private:

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FerroxAudioProcessor)
};
