#include "state/KT_PluginSettings.h"

#include "state/DocumentReading.h"

namespace
{
    const juce::String productName (JucePlugin_Name);
    const juce::String vendorFolderName (JucePlugin_Manufacturer);
    const juce::String customSettingsTag ("CUSTOM_SETTINGS");

    juce::String folderPath (const juce::String& root, std::initializer_list<const char*> names)
    {
        const auto separator = juce::File::getSeparatorString();
        auto path = root;

        for (const auto* name : names)
            path << separator << name;

        return path + separator;
    }

    /** A path from the file, or the default when it is missing or not absolute (a relative path has no
        meaning to a plug-in that a host loads from anywhere). */
    juce::String readPath (const juce::XmlElement& root, const char* attributeName, const juce::String& fallback)
    {
        if (! root.hasAttribute (attributeName))
            return fallback;

        const auto path = root.getStringAttribute (attributeName);
        return juce::File::isAbsolutePath (path) ? path : fallback;
    }

    void createFolderIfMissing (const juce::String& path)
    {
        if (! juce::File::isAbsolutePath (path))
            return;

        const juce::File folder (path);

        if (! folder.isDirectory())
            folder.createDirectory();
    }
}

KT_PluginSettings::KT_PluginSettings()
    : rootFolder (getDefaultRootFolder().getFullPathName()),
      settingsFileName (productName + ".aus")
{
    buildDefaultPaths();
}

juce::File KT_PluginSettings::getDefaultRootFolder()
{
   #if JUCE_LINUX || JUCE_BSD
    // JUCE maps the common documents folder to /opt here, which a normal user cannot write to.
    return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
   #else
    return juce::File::getSpecialLocation (juce::File::commonDocumentsDirectory);
   #endif
}

juce::String KT_PluginSettings::getDefaultNewsfeedUrl()
{
    return FERROX_VENDOR_URL;
}

juce::String KT_PluginSettings::getDefaultNewsfeedPath()
{
    return "api/newsfeed/ferrox-stomp";
}

juce::String KT_PluginSettings::getRootTag()
{
    return "QUOPLG_" + getLegacyRootTag();
}

juce::String KT_PluginSettings::getLegacyRootTag()
{
    // The four characters of the plug-in code as one big-endian 32-bit number (cHM2 -> 1665682738).
    const auto pluginCode = static_cast<juce::uint32> (JucePlugin_PluginCode);
    return juce::String (static_cast<juce::int64> (pluginCode)) + "_Plugin_Settings";
}

juce::File KT_PluginSettings::getSettingsFile() const
{
    if (! juce::File::isAbsolutePath (settingsPath))
        return {};

    return juce::File (settingsPath).getChildFile (settingsFileName);
}

void KT_PluginSettings::buildDefaultPaths()
{
    rootFolder = getDefaultRootFolder().getFullPathName();

    defaultSettingsPath = folderPath (rootFolder, { JucePlugin_Manufacturer, "Settings" });
    defaultPresetsPath = folderPath (rootFolder, { JucePlugin_Manufacturer, "Presets", JucePlugin_Name });
    defaultSamplesPath = folderPath (rootFolder, { JucePlugin_Manufacturer, "Samples", JucePlugin_Name });
    defaultIrFilesPath = folderPath (rootFolder, { JucePlugin_Manufacturer, "IRs", JucePlugin_Name });
    defaultMidiMapsPath = folderPath (rootFolder, { JucePlugin_Manufacturer, "MIDI", JucePlugin_Name });

    settingsPath = defaultSettingsPath;
    presetsPath = defaultPresetsPath;
    samplesPath = defaultSamplesPath;
    irFilesPath = defaultIrFilesPath;
    midiMapsPath = defaultMidiMapsPath;
}

void KT_PluginSettings::loadSettings()
{
    // A file in the older root form is deleted and replaced once; the second pass then finds no file.
    for (int pass = 0; pass < 2; ++pass)
    {
        buildDefaultPaths();
        storedSettingsVersion = currentSettingsVersion;

        createFolderIfMissing (settingsPath);
        createFolderIfMissing (midiMapsPath);

        const auto file = getSettingsFile();

        if (! file.existsAsFile())
        {
            saveSettings();
            return;
        }

        // A file that does not parse is treated like one with a foreign root: defaults in force, file untouched.
        const auto root = DocumentReading::parseFile (file);

        if (root != nullptr && applySettingsDocument (*root) == DocumentForm::legacy && file.deleteFile())
            continue;

        if (storedSettingsVersion < currentSettingsVersion)
            saveSettings();

        return;
    }
}

KT_PluginSettings::DocumentForm KT_PluginSettings::applySettingsDocument (const juce::XmlElement& root)
{
    if (DocumentReading::hasTagIgnoringCase (root, getRootTag()))
    {
        if (root.getStringAttribute ("pluginName") == productName)
            readSettingsElement (root);

        return DocumentForm::current;
    }

    return DocumentReading::hasTagIgnoringCase (root, getLegacyRootTag()) ? DocumentForm::legacy : DocumentForm::foreign;
}

void KT_PluginSettings::readSettingsElement (const juce::XmlElement& root)
{
    storedSettingsVersion = DocumentReading::parseLeadingInteger (root.getStringAttribute ("settingsVersion"));

    presetsPath = readPath (root, "presetsPath", defaultPresetsPath);
    samplesPath = readPath (root, "samplesPath", defaultSamplesPath);
    settingsPath = readPath (root, "settingsPath", defaultSettingsPath);
    irFilesPath = readPath (root, "irFilesPath", defaultIrFilesPath);
    midiMapsPath = readPath (root, "midiMapsPath", defaultMidiMapsPath);

    newsfeedDisabled = root.getBoolAttribute ("newsfeedDisabled", false);
    usingLegacyParameters = root.getBoolAttribute ("usingLegacyParameters", false);
    guiSizeSaved = root.getBoolAttribute ("guiSizeSaved", false);

    savedWidth = root.hasAttribute ("savedWidth")
                     ? DocumentReading::parseLeadingInteger (root.getStringAttribute ("savedWidth"))
                     : 960;
    savedHeight = root.hasAttribute ("savedHeight")
                      ? DocumentReading::parseLeadingInteger (root.getStringAttribute ("savedHeight"))
                      : 540;

    // Files from before the news feed had its address here simply lack these: the defaults stay.
    newsfeedUrl = root.getStringAttribute ("newsfeedUrl", getDefaultNewsfeedUrl());
    newsfeedPath = root.getStringAttribute ("newsfeedPath", getDefaultNewsfeedPath());
    newsfeedCredentials = root.getStringAttribute ("newsfeedCredentials", {});

    for (auto* child : root.getChildIterator())
    {
        if (! DocumentReading::hasTagIgnoringCase (*child, customSettingsTag))
            continue;

        customSettings.clear();

        // A value that is not a finite number reads as 0, as a word does for JUCE's getDoubleValue.
        for (int i = 0; i < child->getNumAttributes(); ++i)
        {
            double value = 0.0;
            DocumentReading::parseFiniteNumber (child->getAttributeValue (i), value);
            customSettings.push_back ({ child->getAttributeName (i), value, i });
        }

        break;
    }
}

bool KT_PluginSettings::saveSettings() const
{
    juce::XmlElement root (getRootTag());

    root.setAttribute ("pluginName", productName);
    root.setAttribute ("settingsVersion", juce::String (currentSettingsVersion));
    root.setAttribute ("presetsPath", presetsPath);
    root.setAttribute ("samplesPath", samplesPath);
    root.setAttribute ("settingsPath", settingsPath);
    root.setAttribute ("irFilesPath", irFilesPath);
    root.setAttribute ("midiMapsPath", midiMapsPath);
    root.setAttribute ("newsfeedDisabled", newsfeedDisabled ? 1 : 0);
    root.setAttribute ("usingLegacyParameters", usingLegacyParameters ? 1 : 0);
    root.setAttribute ("guiSizeSaved", guiSizeSaved ? 1 : 0);
    root.setAttribute ("savedWidth", savedWidth);
    root.setAttribute ("savedHeight", savedHeight);
    root.setAttribute ("newsfeedUrl", newsfeedUrl);
    root.setAttribute ("newsfeedPath", newsfeedPath);
    root.setAttribute ("newsfeedCredentials", newsfeedCredentials);

    if (! customSettings.empty())
    {
        auto* custom = root.createNewChildElement (customSettingsTag);

        // A name that is not a valid XML name would make the whole file unreadable; such an entry is left out.
        for (const auto& setting : customSettings)
            if (juce::XmlElement::isValidXmlName (setting.name))
                custom->setAttribute (setting.name, setting.value);
    }

    const auto file = getSettingsFile();

    if (file == juce::File() || ! file.getParentDirectory().createDirectory())
        return false;

    return root.writeTo (file);
}
