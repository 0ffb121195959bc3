#pragma once

// Shared helpers of the state, preset and settings tests.

#include "plugin/PluginProcessor.h"

#include <juce_core/juce_core.h>

#include <cstdlib>
#include <vector>

namespace StateTestSupport
{
    /** Points HOME (which JUCE reads for ~ and the user's documents folder on Linux) at a new empty folder for
        the lifetime of the object, so that no test reads or writes the real user's files. */
    class TemporaryHome
    {
    public:
        TemporaryHome()
            : folder (juce::File::getSpecialLocation (juce::File::tempDirectory)
                          .getNonexistentChildFile ("ferrox-state-test-home", {}, false))
        {
            if (const char* previous = std::getenv ("HOME"))
            {
                hadPreviousHome = true;
                previousHome = previous;
            }

            folder.createDirectory();
            setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
        }

        ~TemporaryHome()
        {
            if (hadPreviousHome)
                setenv ("HOME", previousHome.toRawUTF8(), 1);
            else
                unsetenv ("HOME");

            folder.deleteRecursively();
        }

        const juce::File& getFolder() const { return folder; }

        /** The user's documents folder inside the temporary home. */
        juce::File getDocuments() const { return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory); }

    private:
        juce::File folder;
        bool hadPreviousHome = false;
        juce::String previousHome;

        JUCE_DECLARE_NON_COPYABLE (TemporaryHome)
    };

    /** Every parameter's normalised value, in list order. */
    inline std::vector<float> parameterValues (FerroxAudioProcessor& processor)
    {
        std::vector<float> values;

        for (auto* parameter : processor.getParameters())
            values.push_back (parameter->getValue());

        return values;
    }

    /** Moves every parameter away from its default, so that a reader that falls back to defaults is seen. */
    inline void setDistinctiveValues (FerroxAudioProcessor& processor)
    {
        processor.power->setValueNotifyingHost (0.0f);
        processor.level->setValueNotifyingHost (0.11f);
        processor.toneLow->setValueNotifyingHost (0.22f);
        processor.toneHigh->setValueNotifyingHost (0.33f);
        processor.dist->setValueNotifyingHost (0.44f);
        processor.inputGainParameter->setValueNotifyingHost (0.55f);
        processor.outputGainParameter->setValueNotifyingHost (0.66f);
        processor.mix->setValueNotifyingHost (0.77f);
        processor.hq->setValueNotifyingHost (1.0f);
        processor.noiseGate->setValueNotifyingHost (0.88f);
        processor.circuitType->setDenormalisedValueNotifyingHost (5.0f);
        processor.bypassDistortion->setValueNotifyingHost (1.0f);
    }

    /** A host blob in JUCE's wrapper around the given document text. */
    inline juce::MemoryBlock wrapAsHostBlob (const juce::String& documentText)
    {
        juce::MemoryBlock blob;
        juce::MemoryOutputStream out (blob, false);
        out.writeInt (0x21324356);
        out.writeInt ((int) documentText.getNumBytesAsUTF8());
        out.write (documentText.toRawUTF8(), documentText.getNumBytesAsUTF8());
        out.writeByte (0);
        out.flush();
        return blob;
    }

    inline void restoreFromText (FerroxAudioProcessor& processor, const juce::String& documentText)
    {
        const auto blob = wrapAsHostBlob (documentText);
        processor.setStateInformation (blob.getData(), (int) blob.getSize());
    }

    /** A folder below the system's temporary folder, deleted with the object. */
    class TemporaryFolder
    {
    public:
        TemporaryFolder()
            : folder (juce::File::getSpecialLocation (juce::File::tempDirectory)
                          .getNonexistentChildFile ("ferrox-state-test", {}, false))
        {
            folder.createDirectory();
        }

        ~TemporaryFolder() { folder.deleteRecursively(); }

        juce::File getChild (const juce::String& relativePath) const { return folder.getChildFile (relativePath); }

        /** Writes a text file (creating its folders) and returns it. */
        juce::File write (const juce::String& relativePath, const juce::String& content) const
        {
            const auto file = getChild (relativePath);
            file.getParentDirectory().createDirectory();
            file.replaceWithText (content);
            return file;
        }

        const juce::File& getFolder() const { return folder; }

    private:
        juce::File folder;

        JUCE_DECLARE_NON_COPYABLE (TemporaryFolder)
    };
}
