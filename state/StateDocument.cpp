// The "Ferrox_Preset" document: the host's state blob and the content of every preset file.

#include "plugin/PluginProcessor.h"
#include "state/DocumentReading.h"
#include "state/PresetDocumentFormat.h"

namespace
{
    const juce::String& rootTag = PresetDocumentFormat::rootTag;

    /** Older documents stored the circuit as a normalised value over twenty-four slots; the factor is 6/23
        rounded to single precision, applied in double precision as those versions did. */
    constexpr double versionOneCircuitScale = 0.26086956262588501;

    /** Host-restore window: a document read this soon after setStateInformation started came from the host. */
    constexpr juce::uint32 hostRestoreWindowMs = 199;

    juce::String attributeNameFor (const juce::AudioProcessorParameter& parameter)
    {
        return PresetDocumentFormat::attributeNameFor (parameter.getName (1024));
    }

    /** A finite value from a document, kept inside the normalised range so no parameter ever holds a value a
        host could not represent. */
    float toNormalised (double value)
    {
        return static_cast<float> (juce::jlimit (0.0, 1.0, value));
    }
}

void FerroxAudioProcessor::writeStateXml (juce::XmlElement& element)
{
    element.setAttribute ("presetName", presetName);
    element.setAttribute ("majorVersion", getVersionComponent (0));
    element.setAttribute ("minorVersion", getVersionComponent (1));
    element.setAttribute ("revisionVersion", getVersionComponent (2));

    for (auto* parameter : getParameters())
    {
        if (parameter == circuitType)
            element.setAttribute ("CircuitType", circuitType->getDenormalisedInt());
        else
            element.setAttribute (attributeNameFor (*parameter), static_cast<double> (parameter->getValue()));
    }

    if (! writingPresetFile)
    {
        element.setAttribute ("newCurrentWidth", newCurrentWidth);
        element.setAttribute ("newCurrentHeight", newCurrentHeight);
        element.setAttribute ("isHQ", static_cast<double> (hq->getValue()));
    }
}

void FerroxAudioProcessor::readStateXml (const juce::XmlElement& element)
{
    using namespace DocumentReading;

    if (! hasTagIgnoringCase (element, rootTag))
        return;

    // Whatever brought this document (a preset chosen, stepped to or reverted, the INIT preset, the host restoring
    // its project), the preset now sounds as it was saved: it is no longer modified.
    if (settings != nullptr)
        settings->presetModified = false;

    presetName = element.getStringAttribute ("presetName");
    loadedMajorVersion = parseLeadingInteger (element.getStringAttribute ("majorVersion"));
    loadedMinorVersion = parseLeadingInteger (element.getStringAttribute ("minorVersion"));
    loadedRevisionVersion = parseLeadingInteger (element.getStringAttribute ("revisionVersion"));

    const juce::uint32 sinceRestore = juce::Time::getMillisecondCounter() - lastStateRestoreTime;

    if (! writingPresetFile && sinceRestore <= hostRestoreWindowMs)
    {
        if (const int width = parseLeadingInteger (element.getStringAttribute ("newCurrentWidth")); width > 0)
            newCurrentWidth = width;

        if (const int height = parseLeadingInteger (element.getStringAttribute ("newCurrentHeight")); height > 0)
            newCurrentHeight = height;

        double isHQ = 0.0;
        readFiniteNumber (element, "isHQ", isHQ);
        // The host is told, as for every other parameter: nothing else will tell it later, and a host that does
        // not hear of the restored HQ shows (and may send back) the value it had before.
        hq->setValueNotifyingHost (toNormalised (isHQ));
    }

    // Raised before and after the values are written, so that an update running in between cannot take the flag
    // without the values it stands for.
    toneControlsRestored.store (true, std::memory_order_relaxed);
    const auto& parameters = getParameters();

    for (int index = 0; index < parameters.size(); ++index)
    {
        auto* parameter = parameters[index];

        double value = parameter->getDefaultValue();
        readFiniteNumber (element, attributeNameFor (*parameter), value);

        if (parameter == circuitType)
        {
            // The circuit follows every document, locked or not; its own limit keeps it at circuit 8 at most.
            if (loadedMajorVersion == 1)
                circuitType->setValueNotifyingHost (toNormalised (value * versionOneCircuitScale));
            else
                circuitType->setDenormalisedValueNotifyingHost (
                    static_cast<float> (parseLeadingInteger (element.getStringAttribute ("CircuitType"))));
        }
        else if (! parameterLocks[(size_t) index] && parameter != hq)
        {
            parameter->setValueNotifyingHost (toNormalised (value));
        }
    }

    toneControlsRestored.store (true, std::memory_order_relaxed);
}

void FerroxAudioProcessor::loadPresetFile (const juce::String& path)
{
    if (path.isEmpty() || ! juce::File::isAbsolutePath (path))
        return;

    if (auto element = DocumentReading::parseFile (juce::File (path));
        element != nullptr && DocumentReading::hasTagIgnoringCase (*element, rootTag))
        readStateXml (*element);
}

void FerroxAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    juce::XmlElement element (rootTag);
    writeStateXml (element);
    copyXmlToBinary (element, destData);
}

void FerroxAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    lastStateRestoreTime = juce::Time::getMillisecondCounter();

    if (auto element = DocumentReading::parseHostBlob (data, sizeInBytes))
        readStateXml (*element);
}
