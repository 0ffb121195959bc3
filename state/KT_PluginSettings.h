#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <vector>

/**
    The per-instance settings of Ferrox Stomp: the folder tree the plug-in keeps its files in, the editor size
    saved across instances, a few switches, and the preset bookkeeping the editor shares with the processor.

    The folder tree hangs below a per-machine root (the user's documents folder on Linux, where JUCE's common
    documents folder is /opt and not writable by a normal user; the common documents folder elsewhere). The
    settings are kept in a small XML file, "Ferrox Stomp.aus", inside the settings folder; loadSettings reads it
    once when the processor is constructed and writes it when it is missing or older than this build.
*/
class KT_PluginSettings
{
public:
    /** A named number kept in the settings file's "CUSTOM_SETTINGS" element. */
    struct CustomSetting
    {
        juce::String name;
        double value = 0.0;
        int position = 0;
    };

    KT_PluginSettings();

    /** Builds the default folders, creates the settings and MIDI folders, then reads the settings file, or writes
        it when it is missing, in an older root form, or of an older format version. */
    void loadSettings();

    /** Writes every setting to settingsPath + settingsFileName. Returns false when the file could not be written;
        the values in memory stay as they are. */
    bool saveSettings() const;

    /** What loadSettings found in a settings document. */
    enum class DocumentForm
    {
        current,   ///< our root tag: read when "pluginName" is ours, else ignored
        legacy,    ///< the older root tag: the file is replaced by a fresh one
        foreign    ///< anything else: ignored, the file is left alone
    };

    /** Takes in a parsed settings document the way loadSettings does, without touching any file. */
    DocumentForm applySettingsDocument (const juce::XmlElement& root);

    /** The settings file that saveSettings writes. */
    juce::File getSettingsFile() const;

    /** "QUOPLG_1665682738_Plugin_Settings": the plug-in code read as a big-endian 32-bit number, in decimal. */
    static juce::String getRootTag();

    /** The root tag of older builds, without the "QUOPLG_" prefix; such a file is replaced by a fresh one. */
    static juce::String getLegacyRootTag();

    /** The machine's root of the folder tree: the user's documents folder on Linux, else the common one. */
    static juce::File getDefaultRootFolder();

    /** The news service of our web site (the vendor address of the build) and our product's path on it. */
    static juce::String getDefaultNewsfeedUrl();
    static juce::String getDefaultNewsfeedPath();

    //==============================================================================
    juce::String rootFolder;

    juce::String defaultSettingsPath;
    juce::String defaultPresetsPath;
    juce::String defaultSamplesPath;

    juce::String settingsPath;
    juce::String presetsPath;
    juce::String samplesPath;

    juce::String defaultIrFilesPath;
    juce::String irFilesPath;

    juce::String defaultMidiMapsPath;
    juce::String midiMapsPath;

    int currentSettingsVersion = 3;
    int storedSettingsVersion = 0;

    int savedWidth = 960;
    int savedHeight = 540;

    juce::String settingsFileName;
    juce::String initPresetPath;

    /** The preset's modified mark: set by the user's changes in the editor, cleared by every preset load and host
        restore, which may arrive on a host thread while the editor reads the mark. */
    std::atomic<bool> presetModified { false };

    bool newsfeedDisabled = false;
    bool guiSizeSaved = false;
    bool usingLegacyParameters = false;

    /** Where the news feed asks for news: the service's base address, the path below it, and the HTTP Basic
        credentials text ("user:password", empty for none). Kept here rather than in the code so that the service
        can move without a new build; the credentials are never logged or shown. */
    juce::String newsfeedUrl { getDefaultNewsfeedUrl() };
    juce::String newsfeedPath { getDefaultNewsfeedPath() };
    juce::String newsfeedCredentials;

    std::vector<CustomSetting> customSettings;

private:
    void buildDefaultPaths();
    void readSettingsElement (const juce::XmlElement& root);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KT_PluginSettings)
};
