// The built ferrox-render against the processor it renders with, run as in a host that has been running: half a
// second of silence or more before the input. A render must be that, from the input's first sample on, for mono and
// stereo files, with HQ's latency, the gate and an impulse-response circuit.

#include "plugin/PluginProcessor.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;
    constexpr double pi = 3.14159265358979323846;

    struct Value
    {
        const char* id;
        const char* text;     // as given to --set
        float plainValue;     // the same value in the parameter's units (switches: 0 or 1)
    };

    struct Case
    {
        const char* name;
        int numChannels;
        std::vector<Value> values;
    };

    /** Two plucked notes, the first at the very first sample; the right channel a little quieter. */
    juce::AudioBuffer<float> notes (int numChannels)
    {
        juce::AudioBuffer<float> buffer (numChannels, static_cast<int> (1.2 * sampleRate));

        for (int n = 0; n < buffer.getNumSamples(); ++n)
        {
            const double t = n / sampleRate;
            const double first = std::exp (-4.0 * t) * std::sin (2.0 * pi * 110.0 * t);
            const double second = t < 0.6 ? 0.0 : std::exp (-4.0 * (t - 0.6)) * std::sin (2.0 * pi * 164.8 * (t - 0.6));
            const double value = 0.25 * (first + 0.5 * std::sin (2.0 * pi * 330.0 * t) * std::exp (-9.0 * t) + second);

            for (int ch = 0; ch < numChannels; ++ch)
                buffer.setSample (ch, n, static_cast<float> (value * (ch == 0 ? 1.0 : 0.8)));
        }

        return buffer;
    }

    void writeWav (const juce::File& file, const juce::AudioBuffer<float>& buffer)
    {
        file.deleteFile();
        auto stream = std::make_unique<juce::FileOutputStream> (file);
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.get(), sampleRate,
                                                         static_cast<unsigned int> (buffer.getNumChannels()), 32, {}, 0));
        ASSERT_NE (writer, nullptr);
        stream.release();
        ASSERT_TRUE (writer->writeFromAudioSampleBuffer (buffer, 0, buffer.getNumSamples()));
    }

    juce::AudioBuffer<float> readWav (const juce::File& file)
    {
        juce::AudioFormatManager formats;
        formats.registerBasicFormats();
        std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));

        if (reader == nullptr)
            return {};

        juce::AudioBuffer<float> buffer (static_cast<int> (reader->numChannels), static_cast<int> (reader->lengthInSamples));
        reader->read (&buffer, 0, buffer.getNumSamples(), 0, true, true);
        return buffer;
    }

    /** The processor a render uses, set like the render, after two seconds of silence: then the input, followed by
        as many silent samples as the latency, which is taken off the front again. */
    juce::AudioBuffer<float> settledPedal (const Case& c, const juce::AudioBuffer<float>& input)
    {
        FerroxAudioProcessor processor { FerroxAudioProcessor::Options::withoutUserFiles() };
        const auto layout = c.numChannels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
        processor.setBusesLayout ({ { layout }, { layout } });
        processor.prepareToPlay (sampleRate, blockSize);

        for (const auto& value : c.values)
            for (auto* parameter : processor.getParameters())
                if (auto* p = dynamic_cast<KT_NewFloatParameter*> (parameter); p != nullptr && p->getParameterID() == value.id)
                    p->setValueNotifyingHost (p->convertFromPlain (value.plainValue));

        juce::MidiBuffer midi;
        const auto runThrough = [&] (juce::AudioBuffer<float>& audio)
        {
            for (int start = 0; start < audio.getNumSamples(); start += blockSize)
            {
                juce::AudioBuffer<float> block (audio.getArrayOfWritePointers(), audio.getNumChannels(), start,
                                                juce::jmin (blockSize, audio.getNumSamples() - start));
                processor.processBlock (block, midi);
            }
        };

        juce::AudioBuffer<float> silence (c.numChannels, static_cast<int> (2.0 * sampleRate));
        silence.clear();
        runThrough (silence);

        const int latency = processor.getLatencySamples();
        juce::AudioBuffer<float> played (c.numChannels, input.getNumSamples() + latency);
        played.clear();

        for (int ch = 0; ch < c.numChannels; ++ch)
            played.copyFrom (ch, 0, input, ch, 0, input.getNumSamples());

        runThrough (played);

        juce::AudioBuffer<float> output (c.numChannels, input.getNumSamples());

        for (int ch = 0; ch < c.numChannels; ++ch)
            output.copyFrom (ch, 0, played, ch, latency, input.getNumSamples());

        return output;
    }
}

TEST (RenderSettling, ARenderIsWhatASettledPedalPlaysFromTheFirstSample)
{
    const Case cases[] = {
        { "defaults, stereo", 2, {} },
        { "Zed, HQ, Noise Gate 40 %", 2, { { "MODS", "5", 5.0f }, { "HQ", "on", 1.0f }, { "GATE", "40", 40.0f } } },
        { "MIJ Japan, Mix 60 %, mono", 1, { { "MODS", "1", 1.0f }, { "MIX", "60", 60.0f }, { "DIST", "80", 80.0f } } },
    };

    const auto folder = juce::File::createTempFile ("ferrox-render-settling");
    ASSERT_TRUE (folder.createDirectory());

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto input = notes (c.numChannels);
        const auto inputFile = folder.getChildFile ("in.wav");
        const auto outputFile = folder.getChildFile ("out.wav");
        writeWav (inputFile, input);
        outputFile.deleteFile();

        juce::StringArray command { FERROX_RENDER_PATH, inputFile.getFullPathName(), outputFile.getFullPathName(),
                                    "--block", juce::String (blockSize) };

        for (const auto& value : c.values)
            command.addArray ({ "--set", juce::String (value.id) + "=" + value.text });

        juce::ChildProcess renderer;
        ASSERT_TRUE (renderer.start (command));
        const auto messages = renderer.readAllProcessOutput();
        ASSERT_EQ (renderer.getExitCode(), 0u) << messages;

        const auto rendered = readWav (outputFile);
        const auto expected = settledPedal (c, input);
        ASSERT_EQ (rendered.getNumChannels(), c.numChannels);
        ASSERT_EQ (rendered.getNumSamples(), input.getNumSamples());

        float peak = 0.0f, largestDifference = 0.0f;

        for (int ch = 0; ch < c.numChannels; ++ch)
        {
            for (int n = 0; n < input.getNumSamples(); ++n)
            {
                peak = std::max (peak, std::abs (expected.getSample (ch, n)));
                largestDifference = std::max (largestDifference, std::abs (rendered.getSample (ch, n) - expected.getSample (ch, n)));
            }
        }

        ASSERT_GT (peak, 1.0e-2f);
        EXPECT_LE (juce::Decibels::gainToDecibels (largestDifference / peak, -300.0f), -100.0f);
    }

    folder.deleteRecursively();
}
