#include "state/PresetLibrary.h"

#include "plugin/PluginProcessor.h"
#include "state/KT_PluginSettings.h"

#include <filesystem>
#include <set>

namespace PresetLibrary
{
    const juce::String fileExtension (".aup");
    const juce::String initPresetName ("00 - INIT");
    const juce::String undeletableMarker ("00. INIT");

    namespace
    {
        /** A preset tree deeper than this is cut off; it also stops a folder link that points back up the tree. */
        constexpr int maximumFolderDepth = 32;

        struct NaturalPathOrder
        {
            static int compareElements (const juce::File& first, const juce::File& second)
            {
                return first.getFullPathName().compareNatural (second.getFullPathName(), false);
            }
        };

        /** The folder with every link resolved, to recognise a folder already on the current branch. */
        std::string resolvedPath (const juce::File& folder)
        {
            std::error_code error;
            const auto resolved = std::filesystem::weakly_canonical (folder.getFullPathName().toStdString(), error);
            return error ? folder.getFullPathName().toStdString() : resolved.string();
        }

        void addFolderItems (juce::PopupMenu& menu,
                             const juce::File& folder,
                             int& itemCounter,
                             int currentIndex,
                             juce::StringArray& names,
                             juce::StringArray& paths,
                             std::set<std::string>& foldersOnBranch)
        {
            if (static_cast<int> (foldersOnBranch.size()) > maximumFolderDepth)
                return;

            const auto [position, isNewOnBranch] = foldersOnBranch.insert (resolvedPath (folder));

            if (! isNewOnBranch)
                return;

            for (const auto& entry : listInMenuOrder (folder))
            {
                if (entry.isDirectory())
                {
                    juce::PopupMenu subMenu;
                    addFolderItems (subMenu, entry, itemCounter, currentIndex, names, paths, foldersOnBranch);
                    menu.addSubMenu (entry.getFileName(), subMenu, true);
                }
                else if (entry.hasFileExtension (fileExtension))
                {
                    const auto name = entry.getFileNameWithoutExtension();
                    menu.addItem (itemCounter + 1, name, true, itemCounter == currentIndex);
                    names.set (itemCounter, name);
                    paths.set (itemCounter, entry.getFullPathName());
                    ++itemCounter;
                }
            }

            foldersOnBranch.erase (position);
        }
    }

    //==============================================================================
    juce::File findInitPreset (const juce::File& presetsFolder)
    {
        if (! presetsFolder.isDirectory())
            return {};

        for (const auto& folder : presetsFolder.findChildFiles (juce::File::findDirectories, false, "*"))
            for (const auto& file : folder.findChildFiles (juce::File::findFiles, false, "*" + fileExtension))
                if (file.getFileNameWithoutExtension() == initPresetName)
                    return file;

        return {};
    }

    bool loadInitPreset (FerroxAudioProcessor& processor, KT_PluginSettings& settings)
    {
        if (! juce::File::isAbsolutePath (settings.presetsPath))
            return false;

        const auto initPreset = findInitPreset (juce::File (settings.presetsPath));

        if (initPreset == juce::File())
            return false;

        settings.initPresetPath = initPreset.getFullPathName();
        processor.presetName.clear();
        processor.loadPresetFile (settings.initPresetPath);
        return true;
    }

    //==============================================================================
    juce::Array<juce::File> listInMenuOrder (const juce::File& folder)
    {
        auto entries = folder.findChildFiles (juce::File::findFilesAndDirectories, false, "*");

        if (entries.size() >= 2)
        {
            NaturalPathOrder order;
            entries.sort (order);
        }

        return entries;
    }

    void addPresetItems (juce::PopupMenu& menu,
                         const juce::File& folder,
                         int& itemCounter,
                         int currentIndex,
                         juce::StringArray& names,
                         juce::StringArray& paths)
    {
        std::set<std::string> foldersOnBranch;
        addFolderItems (menu, folder, itemCounter, currentIndex, names, paths, foldersOnBranch);
    }

    void rescanPresets (const juce::File& rootFolder, juce::StringArray& names, juce::StringArray& paths)
    {
        names.clear();
        paths.clear();

        juce::PopupMenu scratch;
        int itemCounter = 0;
        addPresetItems (scratch, rootFolder, itemCounter, -1, names, paths);
    }

    //==============================================================================
    juce::Result writePresetFile (FerroxAudioProcessor& processor, const juce::File& file)
    {
        processor.presetName = file.getFileNameWithoutExtension();

        juce::XmlElement document ("Ferrox_Preset");
        processor.writingPresetFile = true;
        processor.writeStateXml (document);
        processor.writingPresetFile = false;

        const auto failure = juce::Result::fail ("The preset could not be saved to " + file.getFullPathName() + ".");

        if (file == juce::File() || file.isDirectory())
            return failure;

        if (! file.getParentDirectory().createDirectory().wasOk())
            return failure;

        return document.writeTo (file) ? juce::Result::ok() : failure;
    }

    bool isProtectedFromDeletion (const juce::File& presetFile)
    {
        return presetFile.getFileName().contains (undeletableMarker);
    }

    DeleteOutcome deletePresetFile (const juce::File& presetFile)
    {
        if (isProtectedFromDeletion (presetFile))
            return DeleteOutcome::refusedInitPreset;

        if (! presetFile.existsAsFile())
            return DeleteOutcome::failed;

        return presetFile.deleteFile() ? DeleteOutcome::deleted : DeleteOutcome::failed;
    }
}
