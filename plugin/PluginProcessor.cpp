#include "plugin/PluginProcessor.h"

#include "engine/CircuitTypes.h"
#include "newsfeed/NewsStore.h"
#include "plugin/ParameterTable.h"
#include "state/FactoryPresets.h"
#include "state/PresetLibrary.h"

namespace
{
    /** The tag our news service gives to news about this product (and our campaign source name). */
    const juce::String newsfeedProductTag ("ferrox-stomp");
}

juce::AudioProcessor::BusesProperties FerroxAudioProcessor::makeBusesProperties()
{
    return BusesProperties()
        .withInput ("Input", juce::AudioChannelSet::stereo(), true)
        .withOutput ("Output", juce::AudioChannelSet::stereo(), true);
}

FerroxAudioProcessor::Options FerroxAudioProcessor::Options::withoutUserFiles()
{
    Options offline;
    offline.useUserFiles = false;
    offline.fetchNews = false;
    return offline;
}

FerroxAudioProcessor::FerroxAudioProcessor (Options instanceOptions)
    : juce::AudioProcessor (makeBusesProperties()),
      options (std::move (instanceOptions))
{
    constructionTime = juce::Time::getMillisecondCounter();

    // The constructor's INIT preset load must not count as a host restore of the editor size and HQ.
    lastStateRestoreTime = constructionTime - 1000;

    settings = std::make_unique<KT_PluginSettings>();

    newCurrentWidth = 700;
    newCurrentHeight = 540;
    writingPresetFile = false;
    parametersChanged = true;
    loadedMajorVersion = loadedMinorVersion = loadedRevisionVersion = 0;

    createParameters();

    for (auto* parameter : getParameters())
        parameter->setValueNotifyingHost (parameter->getDefaultValue());

    if (options.useUserFiles)
    {
        settings->loadSettings();

        // The factory bank goes into the presets folder on the first run, so that it exists however the plug-in
        // was installed; then the INIT preset, if there is one, sets the starting sound.
        FactoryPresets::installIfMissing (juce::File (settings->presetsPath));
        PresetLibrary::loadInitPreset (*this, *settings);
    }

    currentPresetIndex = 0.0f;

    // The news feed keeps its store next to the settings file. The "Disable Newsfeed" switch takes effect here,
    // for every instance created after it was saved.
    newsfeed.enabled = options.fetchNews && ! settings->newsfeedDisabled;
    newsfeed.start (juce::File (settings->settingsPath).getChildFile (quorvia::NewsStore::fileName).getFullPathName(),
                    newsfeedProductTag,
                    { settings->newsfeedUrl, settings->newsfeedPath, settings->newsfeedCredentials });
}

FerroxAudioProcessor::~FerroxAudioProcessor() = default;

void FerroxAudioProcessor::createParameters()
{
    auto add = [this] (std::string_view id)
    {
        const auto& row = *findParameterDefinition (id);
        auto* parameter = new KT_NewFloatParameter (*this, row.id, row.name, { row.start, row.end }, row.unit, row.defaultValue);
        addParameter (parameter);
        return parameter;
    };

    power               = add ("POWER");
    level               = add ("LEVEL");
    toneLow             = add ("TONELO");
    toneHigh            = add ("TONEHI");
    dist                = add ("DIST");
    inputGainParameter  = add ("IGAIN");
    outputGainParameter = add ("OGAIN");
    mix                 = add ("MIX");
    hq                  = add ("HQ");
    noiseGate           = add ("GATE");
    circuitType         = add ("MODS");
    bypassDistortion    = add ("DBYPASS");

    // Nine circuits exist; the range stays 0..23 towards hosts, the stored value never passes circuit 8.
    circuitType->limitValue = circuitType->range.convertTo0to1 (static_cast<float> (numCircuitTypes - 1));
    circuitType->isLimited = true;

    for (auto& lock : parameterLocks)
        lock = false;

    firstPrepare = true;

    for (auto* parameter : { power, inputGainParameter, outputGainParameter, mix, hq, noiseGate, bypassDistortion })
        parameter->isRandomisable = false;
}

const juce::String FerroxAudioProcessor::getName() const
{
    return "Ferrox Stomp";
}

double FerroxAudioProcessor::getTailLengthSeconds() const { return 0.0; }
bool FerroxAudioProcessor::acceptsMidi() const { return false; }
bool FerroxAudioProcessor::producesMidi() const { return false; }
bool FerroxAudioProcessor::isMidiEffect() const { return false; }

juce::AudioProcessorEditor* FerroxAudioProcessor::createEditor()
{
    return options.createEditor != nullptr ? options.createEditor (*this) : nullptr;
}

bool FerroxAudioProcessor::hasEditor() const { return options.createEditor != nullptr; }

int FerroxAudioProcessor::getNumPrograms() { return 1; }
int FerroxAudioProcessor::getCurrentProgram() { return 0; }
void FerroxAudioProcessor::setCurrentProgram (int) {}

const juce::String FerroxAudioProcessor::getProgramName (int)
{
    // Hosts list the single program by this name, and VST3 validators reject an empty one.
    return "Default";
}

void FerroxAudioProcessor::changeProgramName (int, const juce::String&) {}

bool FerroxAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto output = layouts.getMainOutputChannelSet();

    if (output != juce::AudioChannelSet::mono() && output != juce::AudioChannelSet::stereo())
        return false;

    return layouts.getMainInputChannelSet() == output;
}

int FerroxAudioProcessor::getSelectedCircuitType() const noexcept
{
    return clampCircuitType (circuitType->getDenormalisedInt());
}

juce::String FerroxAudioProcessor::getCircuitName() const
{
    // From the parameter, not from the engine: a host that restores or sets the circuit while its transport is
    // stopped runs no block, and would otherwise read the name of the circuit played before.
    return circuitVariant (getSelectedCircuitType()).name;
}

int FerroxAudioProcessor::getVersionComponent (int index)
{
    const auto tokens = juce::StringArray::fromTokens (JucePlugin_VersionString, ".", {});

    if (index == 0)
        return tokens[0].getIntValue();

    if (index == 1)
        return tokens[1].getIntValue();

    return tokens.size() > 2 ? tokens[2].getIntValue() : 0;
}
