#include "PresetFile.h"

#include "ParameterValues.h"
#include "state/DocumentReading.h"
#include "state/PresetDocumentFormat.h"

namespace
{
    /** Why a file that exists gives no document, as far as the file itself tells. */
    juce::String whyItDoesNotParse (const juce::File& file)
    {
        if (file.getSize() == 0)
            return "the file is empty";

        if (file.getSize() > DocumentReading::maximumDocumentBytes)
            return "the file is larger than a preset can be ("
                   + juce::String (DocumentReading::maximumDocumentBytes / 1024) + " KB)";

        return "it is not a well-formed XML document";
    }

    /** The attribute a parameter's value is read from, and whether the preset provides a usable one. Switches
        such as HQ are part of a preset's text but a preset does not set HQ: only a host restoring its project does,
        so it is not checked here. */
    void checkValue (const juce::XmlElement& document, const ParameterDefinition& row, const juce::String& fileName,
                     juce::StringArray& warnings)
    {
        if (juce::String (row.id) == "HQ")
            return;

        const auto attribute = PresetDocumentFormat::attributeNameFor (row.name);
        const auto describeDefault = row.name + juce::String (" takes its default, ") + ParameterValues::defaultText (row);

        if (! document.hasAttribute (attribute))
        {
            warnings.add ("preset " + fileName + ": " + attribute + " is missing; " + describeDefault);
            return;
        }

        double value = 0.0;

        if (! DocumentReading::readFiniteNumber (document, attribute, value))
            warnings.add ("preset " + fileName + ": " + attribute + "=\"" + document.getStringAttribute (attribute)
                          + "\" is not a number; " + describeDefault);
    }
}

std::optional<PresetFile> PresetFile::read (const juce::File& file, juce::String& error)
{
    const auto name = file.getFullPathName();

    if (! file.existsAsFile())
    {
        error = "preset file not found: " + name;
        return {};
    }

    auto document = DocumentReading::parseFile (file);

    if (document == nullptr)
    {
        error = "preset " + name + " cannot be used: " + whyItDoesNotParse (file);
        return {};
    }

    if (! DocumentReading::hasTagIgnoringCase (*document, PresetDocumentFormat::rootTag))
    {
        error = "preset " + name + " cannot be used: its root element is <" + document->getTagName() + ">, not <"
                + PresetDocumentFormat::rootTag + ">";
        return {};
    }

    PresetFile preset;

    for (const auto& row : parameterTable)
        checkValue (*document, row, name, preset.warnings);

    preset.document = std::move (document);
    return preset;
}
