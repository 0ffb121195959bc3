// The embedded factory bank: installed once on the first run, complete, and every preset sounds sensible.

#include "StateTestSupport.h"

#include "state/DocumentReading.h"
#include "state/FactoryPresets.h"
#include "state/KT_PluginSettings.h"
#include "state/PresetLibrary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <set>

using namespace StateTestSupport;

namespace
{
    /** Plucked notes (E2, A2, D3, G3; a quarter of a second each) with decaying harmonics, peaking near -10 dBFS,
        like a guitar's DI signal. */
    juce::AudioBuffer<float> guitarLikeSignal (double sampleRate, int length)
    {
        // At 48 kHz noteLength is 12000 samples, so the one-second buffer the render test asks for
        // plays each of the four notes exactly once; longer buffers wrap round through % 4.
        const double notes[] = { 82.41, 110.0, 146.83, 196.0 };
        const int noteLength = (int) (sampleRate / 4.0);
        juce::AudioBuffer<float> buffer (2, length);

        for (int n = 0; n < length; ++n)
        {
            const double frequency = notes[(n / noteLength) % 4];
            // Time restarts at zero on every note boundary, so each note is a fresh pluck at full
            // amplitude rather than the tail of one long decay.
            const double t = (n % noteLength) / sampleRate;
            double sample = 0.0;

            // Harmonic k has amplitude 1/k and decays at 4 + k per second, so the upper harmonics
            // fade first, as on a plucked string.
            for (int harmonic = 1; harmonic <= 10; ++harmonic)
                sample += std::sin (juce::MathConstants<double>::twoPi * frequency * harmonic * t)
                          * std::exp (-t * (4.0 + harmonic)) / harmonic;

            // Both channels get the same samples; 0.18 is the overall scale applied to the summed
            // harmonics.
            buffer.setSample (0, n, (float) (0.18 * sample));
            buffer.setSample (1, n, (float) (0.18 * sample));
        }

        return buffer;
    }

    // Mean square over all channels from start to the end, in dB; count grows once per channel
    // sample, so a stereo buffer averages 2 * (length - start) squares. jmax keeps the division
    // defined when start is past the end, and the 1.0e-30 floor gives -300 dB for silence instead
    // of minus infinity.
    double rmsDecibels (const juce::AudioBuffer<float>& buffer, int start)
    {
        double sum = 0.0;
        int count = 0;

        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            for (int n = start; n < buffer.getNumSamples(); ++n, ++count)
                sum += (double) buffer.getSample (ch, n) * buffer.getSample (ch, n);

        return 10.0 * std::log10 (sum / juce::jmax (1, count) + 1.0e-30);
    }

    // Installs into a Presets folder under the temporary home, requires installIfMissing to report
    // that it installed something, and returns the sub-folder named by FactoryPresets::folderName.
    juce::File installBank (const TemporaryHome& home)
    {
        const auto presets = home.getFolder().getChildFile ("Presets");
        EXPECT_TRUE (FactoryPresets::installIfMissing (presets));
        return presets.getChildFile (FactoryPresets::folderName);
    }
}

TEST (PresetFactoryBank, HoldsTheInitPresetAndEveryCircuitType)
{
    const auto names = FactoryPresets::getFileNames();
    ASSERT_TRUE (names.contains ("00 - INIT.aup")) << names.joinIntoString (", ");
    // INIT must not only be present but come first in the embedded list.
    EXPECT_EQ (names[0], "00 - INIT.aup");

    std::set<int> circuits;

    for (const auto& name : names)
    {
        const auto content = FactoryPresets::getFileContent (name);
        const auto document = DocumentReading::parseText (content.toString());
        ASSERT_NE (document, nullptr) << name;
        EXPECT_EQ (document->getTagName(), "Ferrox_Preset") << name;
        EXPECT_EQ (document->getStringAttribute ("presetName") + ".aup", name);
        // Factory documents must carry neither the newCurrentWidth nor the isHQ attribute.
        EXPECT_FALSE (document->hasAttribute ("newCurrentWidth") || document->hasAttribute ("isHQ")) << name;
        circuits.insert (document->getStringAttribute ("CircuitType").getIntValue());
    }

    // Together the bank must cover circuit types 0 through 8, at least one preset each.
    EXPECT_EQ (circuits, (std::set<int> { 0, 1, 2, 3, 4, 5, 6, 7, 8 }));

    // The INIT preset holds the defaults.
    TemporaryHome home;
    FerroxAudioProcessor fresh;
    const auto defaults = parameterValues (fresh);
    // Every parameter, hq included, is moved off its default before the load, so an equal result
    // proves that the INIT file sets each value rather than leaving values in place.
    setDistinctiveValues (fresh);
    fresh.hq->setValueNotifyingHost (0.0f);
    fresh.loadPresetFile (installBank (home).getChildFile ("00 - INIT.aup").getFullPathName());
    EXPECT_EQ (parameterValues (fresh), defaults);
    EXPECT_EQ (fresh.presetName, "00 - INIT");
}

TEST (PresetFactoryBank, IsInstalledOnTheFirstRunAndNeverTouchedAfterwards)
{
    TemporaryHome home;
    const auto factory = installBank (home);

    const auto names = FactoryPresets::getFileNames();
    // The installed folder holds exactly as many files as the embedded list, and each one matches
    // its embedded bytes.
    EXPECT_EQ (factory.findChildFiles (juce::File::findFiles, false, "*").size(), names.size());

    for (const auto& name : names)
    {
        juce::MemoryBlock installed;
        ASSERT_TRUE (factory.getChildFile (name).loadFileAsData (installed)) << name;
        EXPECT_EQ (installed, FactoryPresets::getFileContent (name)) << name;
    }

    // The INIT search of a new instance finds the installed bank.
    KT_PluginSettings settings;
    // presetsPath points at the parent Presets folder and ends with a separator.
    settings.presetsPath = factory.getParentDirectory().getFullPathName() + "/";
    FerroxAudioProcessor processor;
    EXPECT_TRUE (PresetLibrary::loadInitPreset (processor, settings));
    EXPECT_EQ (processor.presetName, "00 - INIT");

    // The user's deletions and changes stay.
    factory.getChildFile (names[1]).deleteFile();
    factory.getChildFile (names[2]).replaceWithText ("changed by the user");
    // The factory folder already exists, so nothing is installed and the deleted file stays
    // deleted.
    EXPECT_FALSE (FactoryPresets::installIfMissing (factory.getParentDirectory()));
    EXPECT_FALSE (factory.getChildFile (names[1]).exists());
    EXPECT_EQ (factory.getChildFile (names[2]).loadFileAsString(), "changed by the user");

    // Even an emptied Factory folder is left as the user made it.
    for (const auto& file : factory.findChildFiles (juce::File::findFiles, false, "*"))
        file.deleteFile();

    // Emptying the folder still does not count as missing.
    EXPECT_FALSE (FactoryPresets::installIfMissing (factory.getParentDirectory()));
    EXPECT_EQ (factory.findChildFiles (juce::File::findFiles, false, "*").size(), 0);
}

TEST (PresetFactoryBank, EveryPresetRendersAGuitarAtASensibleLevelWithoutNaN)
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 256;
    // One second of input: 48000 samples per channel, the four notes once each.
    const auto input = guitarLikeSignal (sampleRate, (int) sampleRate);
    const auto inputDb = rmsDecibels (input, 0);

    TemporaryHome home;
    const auto factory = installBank (home);

    for (const auto& name : FactoryPresets::getFileNames())
    {
        // Each preset gets a new processor, so no state from the previous preset can leak into its
        // render.
        FerroxAudioProcessor processor;
        processor.prepareToPlay (sampleRate, blockSize);
        processor.loadPresetFile (factory.getChildFile (name).getFullPathName());
        ASSERT_EQ (processor.presetName + ".aup", name);

        juce::MidiBuffer midi;
        // output starts as a copy of the guitar signal and is processed in place.
        juce::AudioBuffer<float> output (input);

        // 48000 / 256 leaves a final block of 128 samples, which the jmin length covers.
        for (int start = 0; start < output.getNumSamples(); start += blockSize)
        {
            // This buffer refers to output's channels from offset start without copying, so
            // processBlock writes straight into output.
            juce::AudioBuffer<float> block (output.getArrayOfWritePointers(), 2, start,
                                            juce::jmin (blockSize, output.getNumSamples() - start));
            processor.processBlock (block, midi);
        }

        float peak = 0.0f;
        bool allFinite = true;

        for (int ch = 0; ch < 2; ++ch)
            for (int n = 0; n < output.getNumSamples(); ++n)
            {
                allFinite = allFinite && std::isfinite (output.getSample (ch, n));
                peak = juce::jmax (peak, std::abs (output.getSample (ch, n)));
            }

        // A NaN or infinity would also poison the RMS and peak checks, so this stops the preset
        // here.
        ASSERT_TRUE (allFinite) << name;

        // Skip the first 50 ms (smoothers settling); a distortion preset may be louder or quieter than the
        // clean guitar, but neither silent nor blasting.
        const auto outputDb = rmsDecibels (output, (int) (0.05 * sampleRate));
        // The window is 18 dB either side of the input's RMS; 0.05 * 48000 skips the first 2400
        // samples.
        EXPECT_GT (outputDb, inputDb - 18.0) << name << ": " << outputDb << " dB RMS";
        EXPECT_LT (outputDb, inputDb + 18.0) << name << ": " << outputDb << " dB RMS";
        // A peak of 2.0 is about +6 dBFS.
        EXPECT_LT (peak, 2.0f) << name;
        // Prints each preset's level change and peak for a reader of the test log; nothing is
        // checked here.
        std::cout << name << ": " << juce::String (outputDb - inputDb, 1) << " dB against the input, peak "
                  << juce::String (juce::Decibels::gainToDecibels (peak), 1) << " dBFS" << std::endl;
    }
}
