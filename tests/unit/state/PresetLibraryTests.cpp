// The preset library on disk: INIT search, menu order, saving and deleting preset files, and the modified mark
// that every load clears.

#include "StateTestSupport.h"

#include "state/KT_PluginSettings.h"
#include "state/PresetLibrary.h"

#include <gtest/gtest.h>

#include <functional>

using namespace StateTestSupport;

namespace
{
    // A minimal preset document whose name and Level value the tests can recognise after loading;
    // juce::String (level) writes the float as text.
    juce::String presetWithLevel (const juce::String& name, float level)
    {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Ferrox_Preset presetName=\"" + name
               + "\" majorVersion=\"2\" Level=\"" + juce::String (level) + "\"/>";
    }

    /** The menu as text: sub-menus as "[Name: ...]", items as "id:text", the ticked one with a "*". */
    juce::String describe (const juce::PopupMenu& menu)
    {
        juce::StringArray parts;

        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            const auto& item = it.getItem();

            if (item.subMenu != nullptr)
                parts.add ("[" + item.text + ": " + describe (*item.subMenu) + "]");
            else
                parts.add (juce::String (item.itemID) + ":" + item.text + (item.isTicked ? "*" : ""));
        }

        return parts.joinIntoString (", ");
    }

    // Turns the absolute paths the library returns into paths relative to root, so expected values
    // stay independent of where the temporary folder lives.
    juce::StringArray relativePaths (const juce::StringArray& paths, const juce::File& root)
    {
        juce::StringArray relative;

        for (const auto& path : paths)
            relative.add (juce::File (path).getRelativePathFrom (root));

        return relative;
    }
}

TEST (PresetLibrary, InitSearchLoadsTheFirstExactMatchInASubFolder)
{
    TemporaryHome home;
    TemporaryFolder presets;
    // Decoys: a root-level INIT, a wrong-case name one level down and an INIT two levels down;
    // only Factory/00 - INIT.aup, an exact name one level down, may be loaded.
    presets.write ("00 - INIT.aup", presetWithLevel ("Root level, not searched", 0.1f));
    presets.write ("Other/00 - init.aup", presetWithLevel ("Wrong case", 0.2f));
    presets.write ("Other/Deeper/00 - INIT.aup", presetWithLevel ("Too deep", 0.3f));
    const auto init = presets.write ("Factory/00 - INIT.aup", presetWithLevel ("Init From File", 0.8f));

    KT_PluginSettings settings;
    settings.presetsPath = presets.getFolder().getFullPathName() + "/";

    FerroxAudioProcessor processor;
    processor.presetName = "Before";
    EXPECT_TRUE (PresetLibrary::loadInitPreset (processor, settings));

    // The search records the full path of the file it loaded.
    EXPECT_EQ (settings.initPresetPath, init.getFullPathName());
    EXPECT_EQ (processor.presetName, "Init From File");
    EXPECT_FLOAT_EQ (processor.level->getValue(), 0.8f);
}

TEST (PresetLibrary, WithoutAnInitPresetNothingIsLoaded)
{
    TemporaryHome home;
    TemporaryFolder presets;
    // A matching base name with the wrong extension and a root-level file both have to be passed
    // over.
    presets.write ("User/00 - INIT.txt", presetWithLevel ("Not a preset file", 0.9f));
    presets.write ("00 - INIT.aup", presetWithLevel ("Root level", 0.9f));

    KT_PluginSettings settings;
    settings.presetsPath = presets.getFolder().getFullPathName() + "/";

    FerroxAudioProcessor processor;
    processor.presetName = "Before";
    EXPECT_FALSE (PresetLibrary::loadInitPreset (processor, settings));

    // A failed search leaves the recorded path empty, the name unchanged and Level at 0.5.
    EXPECT_EQ (settings.initPresetPath, "");
    EXPECT_EQ (processor.presetName, "Before");
    EXPECT_EQ (processor.level->getValue(), 0.5f);

    // A presets folder that does not exist also gives false.
    settings.presetsPath = presets.getFolder().getChildFile ("missing").getFullPathName() + "/";
    EXPECT_FALSE (PresetLibrary::loadInitPreset (processor, settings));
}

TEST (PresetLibrary, MenuListsFoldersAndPresetsInterleavedInNaturalOrder)
{
    TemporaryFolder presets;
    presets.write ("10.aup", presetWithLevel ("10", 0.1f));
    presets.write ("9.aup", presetWithLevel ("9", 0.1f));
    presets.write ("Factory/00 - INIT.aup", presetWithLevel ("INIT", 0.1f));
    presets.write ("User/My Tone.aup", presetWithLevel ("My Tone", 0.1f));
    presets.write ("alpha.aup", presetWithLevel ("alpha", 0.1f));
    presets.write ("Beta/Deep/Deeper/Bottom.aup", presetWithLevel ("Bottom", 0.1f));
    presets.write ("notes.txt", "not a preset");
    presets.write ("User/Readme.md", "not a preset");
    presets.write ("User/Backup.aup.bak", "not a preset");
    presets.getChild ("Empty").createDirectory();

    juce::PopupMenu menu;
    int itemCounter = 0;
    juce::StringArray names, paths;
    // The counter is bumped before each item is added, so ids start at 1; 3 is the zero-based
    // index of the entry to tick, which is Bottom, the fourth item.
    PresetLibrary::addPresetItems (menu, presets.getFolder(), itemCounter, 3, names, paths);

    // Natural order puts 9 before 10, and sorting ignores case (alpha before Beta). Folders and
    // presets mix in one sequence, an empty folder still shows as an empty sub-menu, and files not
    // ending in .aup are left out.
    EXPECT_EQ (describe (menu), "1:9, 2:10, 3:alpha, [Beta: [Deep: [Deeper: 4:Bottom*]]], [Empty: ], "
                                "[Factory: 5:00 - INIT], [User: 6:My Tone]");
    EXPECT_EQ (itemCounter, 6);
    EXPECT_EQ (names, juce::StringArray ({ "9", "10", "alpha", "Bottom", "00 - INIT", "My Tone" }));
    EXPECT_EQ (relativePaths (paths, presets.getFolder()),
               juce::StringArray ({ "9.aup", "10.aup", "alpha.aup", "Beta/Deep/Deeper/Bottom.aup", "Factory/00 - INIT.aup",
                                    "User/My Tone.aup" }));

    // A rescan starts from empty lists; a later popup scan overwrites from index 0 without shortening.
    names.add ("stale");
    PresetLibrary::rescanPresets (presets.getFolder(), names, paths);
    EXPECT_EQ (names.size(), 6);
    EXPECT_EQ (paths.size(), 6);

    // Deleting 10.aup leaves five presets; the scan writes indexes 0 to 4 and leaves the old sixth
    // entry, My Tone, in place, hence the duplicate.
    presets.getChild ("10.aup").deleteFile();
    juce::PopupMenu second;
    itemCounter = 0;
    PresetLibrary::addPresetItems (second, presets.getFolder(), itemCounter, 0, names, paths);
    EXPECT_EQ (itemCounter, 5);
    EXPECT_EQ (names, juce::StringArray ({ "9", "alpha", "Bottom", "00 - INIT", "My Tone", "My Tone" }));
}

TEST (PresetLibrary, FolderLinksBackUpTheTreeDoNotLoopForever)
{
    TemporaryFolder presets;
    presets.write ("A/One.aup", presetWithLevel ("One", 0.1f));
    // A link inside A points back to the root, so a scan that followed links would never finish.
    ASSERT_TRUE (presets.getFolder().createSymbolicLink (presets.getChild ("A/Loop"), true));

    juce::StringArray names, paths;
    PresetLibrary::rescanPresets (presets.getFolder(), names, paths);

    // One.aup is listed once, not again through the link.
    EXPECT_EQ (names, juce::StringArray ({ "One" }));
}

TEST (PresetLibrary, SavingReportsAFileThatCannotBeWritten)
{
    TemporaryHome home;
    TemporaryFolder folder;
    FerroxAudioProcessor processor;

    // Folders that run through a file or a target that is a folder cannot be written, even by a privileged user.
    folder.write ("a file", "x");
    folder.getChild ("Existing Folder.aup").createDirectory();

    // One path runs through an ordinary file, the other is an existing folder; neither can be
    // opened for writing.
    for (const auto& target : { folder.getChild ("a file/User/Tone.aup"), folder.getChild ("Existing Folder.aup") })
    {
        const auto result = PresetLibrary::writePresetFile (processor, target);
        EXPECT_TRUE (result.failed()) << target.getFullPathName();
        // The error message has to name the path that failed.
        EXPECT_TRUE (result.getErrorMessage().contains (target.getFullPathName())) << result.getErrorMessage();
        // The writing flag is cleared even when the write fails.
        EXPECT_FALSE (processor.writingPresetFile);
    }

    // A missing "User" folder is created; an existing file is replaced.
    const auto target = folder.getChild ("Presets/User/Tone.aup");
    // Saving creates Presets/User inside the folder first.
    ASSERT_TRUE (PresetLibrary::writePresetFile (processor, target).wasOk());
    processor.level->setValueNotifyingHost (0.9f);
    // The second save overwrites the first; the loader then reading 0.9 shows the file was
    // replaced.
    ASSERT_TRUE (PresetLibrary::writePresetFile (processor, target).wasOk());

    FerroxAudioProcessor loader;
    loader.loadPresetFile (target.getFullPathName());
    EXPECT_FLOAT_EQ (loader.level->getValue(), 0.9f);
}

TEST (PresetLibrary, DeletingRefusesTheInitMarkerAndDeletesOtherPresets)
{
    TemporaryFolder presets;
    const auto protectedPreset = presets.write ("Factory/00. INIT.aup", presetWithLevel ("x", 0.1f));
    const auto alsoProtected = presets.write ("User/My 00. INIT copy.aup", presetWithLevel ("x", 0.1f));
    const auto ordinary = presets.write ("User/My Tone.aup", presetWithLevel ("x", 0.1f));

    // Refusal goes by the text 00. INIT anywhere in the file name, so the copy in User is refused
    // too and both files remain.
    EXPECT_EQ (PresetLibrary::deletePresetFile (protectedPreset), PresetLibrary::DeleteOutcome::refusedInitPreset);
    EXPECT_EQ (PresetLibrary::deletePresetFile (alsoProtected), PresetLibrary::DeleteOutcome::refusedInitPreset);
    EXPECT_TRUE (protectedPreset.existsAsFile());
    EXPECT_TRUE (alsoProtected.existsAsFile());

    EXPECT_EQ (PresetLibrary::deletePresetFile (ordinary), PresetLibrary::DeleteOutcome::deleted);
    EXPECT_FALSE (ordinary.existsAsFile());
    // Deleting a file that is already gone reports failed, not deleted.
    EXPECT_EQ (PresetLibrary::deletePresetFile (ordinary), PresetLibrary::DeleteOutcome::failed);
}

TEST (PresetLibrary, EveryLoadClearsTheModifiedMarkWhileFailedLoadsAndHostAutomationLeaveIt)
{
    TemporaryHome home;
    TemporaryFolder presets;
    const auto preset = presets.write ("User/Tone.aup", presetWithLevel ("Tone", 0.7f));
    const auto notAPreset = presets.write ("User/Notes.aup", "<Other_Preset presetName=\"Notes\" Level=\"0.1\"/>");
    presets.write ("Factory/00 - INIT.aup", presetWithLevel ("00 - INIT", 0.6f));

    FerroxAudioProcessor processor;
    // The test works on the processor's own settings object, so the INIT search and the mark use
    // the same state.
    auto& settings = *processor.settings;
    settings.presetsPath = presets.getFolder().getFullPathName() + "/";
    // sizeof includes the terminating zero, so the full array, zero included, is passed as state.
    const char damagedState[] = "not a state";

    struct Case
    {
        const char* what;
        std::function<void()> load;
        bool clearsTheMark;
    };

    const Case cases[] = {
        { "a preset file (chosen, stepped to or reverted)",
          [&] { processor.loadPresetFile (preset.getFullPathName()); }, true },
        { "the INIT preset, as a new instance loads it", [&] { PresetLibrary::loadInitPreset (processor, settings); }, true },
        { "a host restore", [&] { restoreFromText (processor, R"(<Ferrox_Preset presetName="Song" Level="0.3"/>)"); }, true },
        { "a file that holds no preset", [&] { processor.loadPresetFile (notAPreset.getFullPathName()); }, false },
        { "a damaged host state", [&] { processor.setStateInformation (damagedState, (int) sizeof (damagedState)); }, false },
        { "host automation",
          [&] { processor.level->setValueNotifyingHost (0.9f); processor.dist->setValue (0.1f); }, false },
    };

    for (const auto& c : cases)
    {
        // The mark is set again before each case, so each case is judged on its own.
        settings.presetModified = true;
        c.load();
        EXPECT_EQ (settings.presetModified.load(), ! c.clearsTheMark) << c.what;
    }

    // Nor does host automation set the mark.
    settings.presetModified = false;
    processor.level->setValueNotifyingHost (0.2f);
    // setValue, which does not notify the host, leaves the mark clear too.
    processor.circuitType->setValue (0.2f);
    EXPECT_FALSE (settings.presetModified.load());
}
