#include "state/FactoryPresets.h"

#include "state/PresetLibrary.h"

#include "FerroxBinaryData.h"

namespace FactoryPresets
{
    const juce::String folderName ("Factory");

    namespace
    {
        /** Index of the embedded resource whose original file name is fileName, or -1. */
        int findResource (const juce::String& fileName)
        {
            for (int i = 0; i < FerroxBinaryData::namedResourceListSize; ++i)
                if (fileName == FerroxBinaryData::getNamedResourceOriginalFilename (FerroxBinaryData::namedResourceList[i]))
                    return i;

            return -1;
        }
    }

    juce::StringArray getFileNames()
    {
        juce::StringArray names;

        for (int i = 0; i < FerroxBinaryData::namedResourceListSize; ++i)
        {
            const juce::String original (FerroxBinaryData::getNamedResourceOriginalFilename (FerroxBinaryData::namedResourceList[i]));

            if (original.endsWithIgnoreCase (PresetLibrary::fileExtension))
                names.add (original);
        }

        names.sortNatural();
        return names;
    }

    juce::MemoryBlock getFileContent (const juce::String& fileName)
    {
        const auto index = findResource (fileName);

        if (index < 0)
            return {};

        int size = 0;
        const auto* data = FerroxBinaryData::getNamedResource (FerroxBinaryData::namedResourceList[index], size);
        return data != nullptr ? juce::MemoryBlock (data, static_cast<size_t> (size)) : juce::MemoryBlock();
    }

    bool installIfMissing (const juce::File& presetsFolder)
    {
        const auto fileNames = getFileNames();

        if (presetsFolder == juce::File() || fileNames.isEmpty())
            return false;

        const auto factoryFolder = presetsFolder.getChildFile (folderName);

        if (factoryFolder.exists() || ! factoryFolder.createDirectory().wasOk())
            return false;

        bool allWritten = true;

        for (const auto& fileName : fileNames)
        {
            const auto content = getFileContent (fileName);
            allWritten = factoryFolder.getChildFile (fileName).replaceWithData (content.getData(), content.getSize())
                         && allWritten;
        }

        return allWritten;
    }
}
