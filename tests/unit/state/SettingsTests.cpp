// The folder tree and the settings file: first run, older files, switches, custom settings.

#include "StateTestSupport.h"

#include "state/KT_PluginSettings.h"

#include <gtest/gtest.h>

using namespace StateTestSupport;

namespace
{
    // Every test reads and writes the settings file through this path. The tests rely on it being
    // the same file that KT_PluginSettings loads and saves inside the temporary home's documents
    // folder.
    juce::File settingsFileIn (const TemporaryHome& home)
    {
        return home.getDocuments().getChildFile ("Quorvia/Settings/Ferrox Stomp.aus");
    }

    void writeSettingsFile (const TemporaryHome& home, const juce::String& text)
    {
        // The Settings folder is created first, so a test can plant a file before any first-run
        // setup has made the folder tree.
        const auto file = settingsFileIn (home);
        file.getParentDirectory().createDirectory();
        file.replaceWithText (text);
    }

    // Wraps the given attributes in the current root tag, with pluginName already set. The
    // attributes are appended right after the space that follows pluginName. With no children the
    // element closes itself; with children they go between the open and close tags. For example,
    // settingsDocument ("a=\"1\"") ends in a="1"/>.
    juce::String settingsDocument (const juce::String& attributes, const juce::String& children = {})
    {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<QUOPLG_1665682738_Plugin_Settings pluginName=\"Ferrox Stomp\" "
               + attributes + (children.isEmpty() ? "/>" : ">" + children + "</QUOPLG_1665682738_Plugin_Settings>");
    }

    std::unique_ptr<juce::XmlElement> readBack (const TemporaryHome& home)
    {
        // Parses the file freshly from disk and returns null when it is missing or does not parse,
        // which is why callers assert non-null before dereferencing.
        return juce::XmlDocument::parse (settingsFileIn (home));
    }
}

TEST (Settings, RootTagComesFromThePluginCode)
{
    // The current root tag is the legacy tag with a prefix added, so a legacy file never matches
    // the current tag.
    EXPECT_EQ (KT_PluginSettings::getRootTag(), "QUOPLG_1665682738_Plugin_Settings");
    EXPECT_EQ (KT_PluginSettings::getLegacyRootTag(), "1665682738_Plugin_Settings");
}

TEST (Settings, FirstRunCreatesTheFoldersAndADefaultFileInTheUsersDocuments)
{
    TemporaryHome home;
    const auto root = home.getDocuments();
    ASSERT_TRUE (root.isAChildOf (home.getFolder()));   // on Linux the root is writable, never /opt

    // No file exists yet, so loadSettings has to build the folder tree and write a default file.
    KT_PluginSettings settings;
    settings.loadSettings();

    const auto quorvia = root.getChildFile ("Quorvia");
    // Every path ends in a slash. The Settings folder is shared, while presets, samples, IRs and
    // MIDI maps each get a subfolder named after the plugin.
    EXPECT_EQ (settings.settingsPath, quorvia.getFullPathName() + "/Settings/");
    EXPECT_EQ (settings.presetsPath, quorvia.getFullPathName() + "/Presets/Ferrox Stomp/");
    EXPECT_EQ (settings.samplesPath, quorvia.getFullPathName() + "/Samples/Ferrox Stomp/");
    EXPECT_EQ (settings.irFilesPath, quorvia.getFullPathName() + "/IRs/Ferrox Stomp/");
    EXPECT_EQ (settings.midiMapsPath, quorvia.getFullPathName() + "/MIDI/Ferrox Stomp/");
    EXPECT_TRUE (quorvia.getChildFile ("Settings").isDirectory());
    EXPECT_TRUE (quorvia.getChildFile ("MIDI/Ferrox Stomp").isDirectory());

    // The raw text is checked because XmlDocument::parse drops the declaration; the test expects a
    // CRLF line ending right after it.
    const auto text = settingsFileIn (home).loadFileAsString();
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n")) << text;

    const auto file = readBack (home);
    ASSERT_NE (file, nullptr);
    EXPECT_EQ (file->getTagName(), "QUOPLG_1665682738_Plugin_Settings");

    // The loop compares by index, so this table pins the order of the attributes as well as their
    // values. The default editor size is 960 by 540 and every switch is "0".
    const std::pair<const char*, juce::String> expected[] = {
        { "pluginName", "Ferrox Stomp" },          { "settingsVersion", "3" },
        { "presetsPath", settings.presetsPath },   { "samplesPath", settings.samplesPath },
        { "settingsPath", settings.settingsPath }, { "irFilesPath", settings.irFilesPath },
        { "midiMapsPath", settings.midiMapsPath }, { "newsfeedDisabled", "0" },
        { "usingLegacyParameters", "0" },          { "guiSizeSaved", "0" },
        { "savedWidth", "960" },                   { "savedHeight", "540" },
        { "newsfeedUrl", "https://quorvia.example.com" },
        { "newsfeedPath", "api/newsfeed/ferrox-stomp" }, { "newsfeedCredentials", "" },
    };

    // Checking the count first stops an extra attribute going unnoticed and keeps the index loop
    // inside the table.
    ASSERT_EQ (file->getNumAttributes(), (int) std::size (expected));

    for (int i = 0; i < file->getNumAttributes(); ++i)
    {
        EXPECT_EQ (file->getAttributeName (i), expected[i].first);
        EXPECT_EQ (file->getAttributeValue (i), expected[i].second) << expected[i].first;
    }

    // An empty custom-settings list writes no child element.
    EXPECT_EQ (file->getNumChildElements(), 0);
}

TEST (Settings, VersionTwoFileIsRewrittenKeepingItsCustomPaths)
{
    TemporaryHome home;
    const auto customPresets = home.getFolder().getChildFile ("My Presets").getFullPathName() + "/";
    writeSettingsFile (home, settingsDocument ("settingsVersion=\"2\" presetsPath=\"" + customPresets
                                               + "\" guiSizeSaved=\"1\" savedWidth=\"1200\""));

    KT_PluginSettings settings;
    settings.loadSettings();

    // The custom presets path survives the upgrade. storedSettingsVersion reports the version that
    // was read (2), not the version written.
    EXPECT_EQ (settings.presetsPath, customPresets);
    EXPECT_EQ (settings.storedSettingsVersion, 2);
    EXPECT_TRUE (settings.guiSizeSaved);
    EXPECT_EQ (settings.savedWidth, 1200);
    // The file had no savedHeight, so the default of 540 fills it while savedWidth keeps the
    // file's 1200.
    EXPECT_EQ (settings.savedHeight, 540);

    const auto file = readBack (home);
    ASSERT_NE (file, nullptr);
    // The upgrade rewrites the file as version 3 and keeps every value that was read.
    EXPECT_EQ (file->getStringAttribute ("settingsVersion"), "3");
    EXPECT_EQ (file->getStringAttribute ("presetsPath"), customPresets);
    EXPECT_EQ (file->getStringAttribute ("savedWidth"), "1200");
    EXPECT_EQ (file->getStringAttribute ("guiSizeSaved"), "1");
}

TEST (Settings, CurrentVersionFileIsReadAndLeftAlone)
{
    TemporaryHome home;
    const auto text = settingsDocument ("settingsVersion=\"3\" samplesPath=\"/somewhere/else/\" newsfeedDisabled=\"1\""
                                        " usingLegacyParameters=\"true\"");
    writeSettingsFile (home, text);
    // The text is captured so the file can be compared byte for byte after loading; a
    // current-version file must not be rewritten.
    const auto before = settingsFileIn (home).loadFileAsString();

    KT_PluginSettings settings;
    settings.loadSettings();

    EXPECT_EQ (settings.samplesPath, "/somewhere/else/");
    // A missing path attribute falls back to the default path rather than to an empty string.
    EXPECT_EQ (settings.presetsPath, settings.defaultPresetsPath);
    EXPECT_TRUE (settings.newsfeedDisabled);
    // The value "true" counts as on; the switch rules are shown case by case in
    // SwitchesReadLikeJuceBooleans.
    EXPECT_TRUE (settings.usingLegacyParameters);
    EXPECT_EQ (settings.savedWidth, 960);
    EXPECT_EQ (settings.savedHeight, 540);
    EXPECT_EQ (settingsFileIn (home).loadFileAsString(), before);

    // A file from before the news feed's address lived here keeps the defaults for it.
    EXPECT_EQ (settings.newsfeedUrl, "https://quorvia.example.com");
    EXPECT_EQ (settings.newsfeedPath, "api/newsfeed/ferrox-stomp");
    EXPECT_TRUE (settings.newsfeedCredentials.isEmpty());
}

TEST (Settings, NewsfeedEndpointIsReadAndWrittenBack)
{
    TemporaryHome home;
    writeSettingsFile (home, settingsDocument ("settingsVersion=\"3\" newsfeedUrl=\"http://127.0.0.1:8123\""
                                               " newsfeedPath=\"feed.json\" newsfeedCredentials=\"reader:s3cret\""));

    KT_PluginSettings settings;
    settings.loadSettings();

    EXPECT_EQ (settings.newsfeedUrl, "http://127.0.0.1:8123");
    EXPECT_EQ (settings.newsfeedPath, "feed.json");
    EXPECT_EQ (settings.newsfeedCredentials, "reader:s3cret");

    // saveSettings returns whether the write succeeded, so a failure can be asserted.
    ASSERT_TRUE (settings.saveSettings());
    const auto file = readBack (home);
    ASSERT_NE (file, nullptr);
    EXPECT_EQ (file->getStringAttribute ("newsfeedUrl"), "http://127.0.0.1:8123");
    EXPECT_EQ (file->getStringAttribute ("newsfeedPath"), "feed.json");
    EXPECT_EQ (file->getStringAttribute ("newsfeedCredentials"), "reader:s3cret");
}

// These cases follow JUCE's boolean reading: leading whitespace is skipped and only the first
// character decides. '1', 't', 'T', 'y' or 'Y' mean true, so "  y" is true while "2" and "on"
// (starting with 'o') are false.
TEST (Settings, SwitchesReadLikeJuceBooleans)
{
    struct Case { const char* text; bool expected; };

    const Case cases[] = {
        { "1", true }, { "yes", true }, { "Yes", true }, { "true", true }, { "T", true }, { "  y", true },
        { "0", false }, { "no", false }, { "false", false }, { "", false }, { "2", false }, { "on", false },
    };

    TemporaryHome home;

    for (const auto& c : cases)
    {
        // The same file is overwritten on each pass, and a fresh KT_PluginSettings reads it, so no
        // value carries over from the previous case.
        writeSettingsFile (home, settingsDocument (juce::String ("settingsVersion=\"3\" guiSizeSaved=\"") + c.text + "\""));

        KT_PluginSettings settings;
        settings.loadSettings();

        EXPECT_EQ (settings.guiSizeSaved, c.expected) << "\"" << c.text << "\"";
    }
}

TEST (Settings, OlderRootFormIsDeletedAndReplacedByADefaultFile)
{
    TemporaryHome home;
    writeSettingsFile (home, "<1665682738_Plugin_Settings pluginName=\"Ferrox Stomp\" settingsVersion=\"3\""
                             " guiSizeSaved=\"1\" presetsPath=\"/old/presets/\"/>");

    KT_PluginSettings settings;
    settings.loadSettings();

    // Nothing from the legacy file is taken: guiSizeSaved stays off and presetsPath stays at its
    // default even though the file set both.
    EXPECT_FALSE (settings.guiSizeSaved);
    EXPECT_EQ (settings.presetsPath, settings.defaultPresetsPath);

    const auto file = readBack (home);
    ASSERT_NE (file, nullptr);
    // The legacy file is replaced by a default file under the current root tag.
    EXPECT_EQ (file->getTagName(), "QUOPLG_1665682738_Plugin_Settings");
    EXPECT_EQ (file->getStringAttribute ("presetsPath"), settings.defaultPresetsPath);
    EXPECT_EQ (file->getStringAttribute ("guiSizeSaved"), "0");
}

TEST (Settings, ForeignFilesKeepTheDefaultsAndAreNotTouched)
{
    // The cases are a foreign root tag, a different plugin name, the right name in a different
    // case, no name at all, and text that does not parse. Because the lower-case name is rejected,
    // the name is compared exactly.
    const char* const documents[] = {
        "<Some_Other_Settings pluginName=\"Ferrox Stomp\" guiSizeSaved=\"1\"/>",
        "<QUOPLG_1665682738_Plugin_Settings pluginName=\"Ferrox Stomp 2\" settingsVersion=\"1\" guiSizeSaved=\"1\"/>",
        "<QUOPLG_1665682738_Plugin_Settings pluginName=\"ferrox stomp\" settingsVersion=\"1\" guiSizeSaved=\"1\"/>",
        "<QUOPLG_1665682738_Plugin_Settings settingsVersion=\"1\" guiSizeSaved=\"1\"/>",
        "<QUOPLG_1665682738_Plugin_Settings pluginName=\"Ferrox Stomp\" guiSizeSaved=\"1\"",   // does not parse
    };

    TemporaryHome home;

    for (const auto* document : documents)
    {
        writeSettingsFile (home, document);
        const auto before = settingsFileIn (home).loadFileAsString();

        KT_PluginSettings settings;
        settings.loadSettings();

        EXPECT_FALSE (settings.guiSizeSaved) << document;
        // Rejected files leave storedSettingsVersion at the current version 3, even though most of
        // these files claim version 1.
        EXPECT_EQ (settings.storedSettingsVersion, 3) << document;
        // A rejected file is not deleted or rewritten, unlike the legacy root form.
        EXPECT_EQ (settingsFileIn (home).loadFileAsString(), before) << document;
    }
}

TEST (Settings, CustomSettingsRoundTripThroughTheFile)
{
    TemporaryHome home;
    // The child is written here under a lower-case tag; the rewritten file holds it under an
    // upper-case tag, so reading must accept either case.
    writeSettingsFile (home, settingsDocument ("settingsVersion=\"2\"", "<custom_settings a=\"1.5\" b=\"2\"/>"));

    KT_PluginSettings settings;
    settings.loadSettings();

    ASSERT_EQ (settings.customSettings.size(), 2u);
    EXPECT_EQ (settings.customSettings[0].name, "a");
    EXPECT_EQ (settings.customSettings[0].value, 1.5);
    // The position of each entry is its index in attribute order: "a" gets 0 and "b" gets 1.
    EXPECT_EQ (settings.customSettings[0].position, 0);
    EXPECT_EQ (settings.customSettings[1].name, "b");
    EXPECT_EQ (settings.customSettings[1].value, 2.0);
    EXPECT_EQ (settings.customSettings[1].position, 1);

    // The version-2 file was rewritten; the element comes back under its own tag with the same values.
    const auto file = readBack (home);
    ASSERT_NE (file, nullptr);
    auto* custom = file->getChildByName ("CUSTOM_SETTINGS");
    ASSERT_NE (custom, nullptr);
    EXPECT_EQ (custom->getNumAttributes(), 2);
    EXPECT_EQ (custom->getDoubleAttribute ("a"), 1.5);
    EXPECT_EQ (custom->getDoubleAttribute ("b"), 2.0);

    // The new entry takes the next position, 2. The reload shows that saveSettings writes custom
    // settings together with the editor-size fields.
    settings.customSettings.push_back ({ "c", -0.25, 2 });
    settings.guiSizeSaved = true;
    settings.savedWidth = 1111;
    ASSERT_TRUE (settings.saveSettings());

    KT_PluginSettings reloaded;
    reloaded.loadSettings();
    ASSERT_EQ (reloaded.customSettings.size(), 3u);
    EXPECT_EQ (reloaded.customSettings[2].name, "c");
    EXPECT_EQ (reloaded.customSettings[2].value, -0.25);
    EXPECT_TRUE (reloaded.guiSizeSaved);
    EXPECT_EQ (reloaded.savedWidth, 1111);
}

TEST (Settings, SaveGoesToTheCurrentSettingsFolderAndReportsFailure)
{
    TemporaryHome home;
    KT_PluginSettings settings;
    settings.loadSettings();

    // The path is changed after loading; saving must follow the new value and create the missing
    // "Moved/Settings" folders.
    settings.settingsPath = home.getFolder().getChildFile ("Moved/Settings").getFullPathName() + "/";
    ASSERT_TRUE (settings.saveSettings());
    EXPECT_TRUE (home.getFolder().getChildFile ("Moved/Settings/Ferrox Stomp.aus").existsAsFile());

    // A folder path that runs through a file cannot be created, even by a privileged user.
    const auto blocker = home.getFolder().getChildFile ("blocker");
    // A plain file now stands where a folder of the settings path is needed.
    blocker.replaceWithText ("x");
    settings.settingsPath = blocker.getFullPathName() + "/Settings/";
    // saveSettings reports false rather than succeeding silently.
    EXPECT_FALSE (settings.saveSettings());
}
