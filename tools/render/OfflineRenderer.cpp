#include "OfflineRenderer.h"

#include "engine/CircuitTypes.h"
#include "plugin/PluginProcessor.h"

#include <iostream>

namespace
{
    bool readAudioFile (const juce::File& file, juce::AudioBuffer<float>& buffer, double& sampleRate, juce::String& error)
    {
        juce::AudioFormatManager formats;
        formats.registerBasicFormats();
        std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));

        if (reader == nullptr)
        {
            error = "cannot read audio from " + file.getFullPathName();
            return false;
        }

        if (reader->numChannels < 1 || reader->numChannels > 2)
        {
            error = "only mono and stereo input is supported, " + file.getFileName() + " has "
                    + juce::String (reader->numChannels) + " channels";
            return false;
        }

        if (reader->lengthInSamples > static_cast<juce::int64> (std::numeric_limits<int>::max() / 2))
        {
            error = file.getFileName() + " is too long";
            return false;
        }

        buffer.setSize (static_cast<int> (reader->numChannels), static_cast<int> (reader->lengthInSamples));
        reader->read (&buffer, 0, buffer.getNumSamples(), 0, true, true);
        sampleRate = reader->sampleRate;
        return true;
    }

    juce::AudioBuffer<float> resample (const juce::AudioBuffer<float>& input, double fromRate, double toRate)
    {
        const double ratio = fromRate / toRate;
        const int length = static_cast<int> (std::ceil (input.getNumSamples() / ratio));
        juce::AudioBuffer<float> output (input.getNumChannels(), length);

        for (int ch = 0; ch < input.getNumChannels(); ++ch)
        {
            juce::LagrangeInterpolator interpolator;
            interpolator.process (ratio, input.getReadPointer (ch), output.getWritePointer (ch), length,
                                  input.getNumSamples(), 0);
        }

        return output;
    }

    bool hasImpulseResponse (int circuitType)
    {
        return circuitVariant (circuitType).impulseResponse != CircuitImpulseResponse::none;
    }

    bool isSwitch (const juce::String& id)
    {
        return id == "POWER" || id == "HQ" || id == "DBYPASS";
    }

    /** Converts a value in host units (or on/off for switches) to the parameter's normalised value. */
    bool toNormalised (const KT_NewFloatParameter& parameter, const juce::String& text, float& normalised, juce::String& error)
    {
        const auto id = parameter.getParameterID();
        const auto lower = text.toLowerCase();

        if (isSwitch (id))
        {
            if (lower == "on" || lower == "1")
                normalised = 1.0f;
            else if (lower == "off" || lower == "0")
                normalised = 0.0f;
            else
            {
                error = id + " expects on or off, got \"" + text + "\"";
                return false;
            }

            return true;
        }

        if (text.isEmpty() || ! text.containsOnly ("0123456789.+-eE"))
        {
            error = id + " expects a number, got \"" + text + "\"";
            return false;
        }

        const float value = text.getFloatValue();
        const float start = parameter.range.start;
        const float end = id == "MODS" ? 8.0f : parameter.range.end;

        if (value < start || value > end)
        {
            error = id + " value " + text + " is outside " + juce::String (start) + " .. " + juce::String (end);
            return false;
        }

        normalised = parameter.range.convertTo0to1 (value);
        return true;
    }
}

void OfflineRenderer::preRollUntilImpulseResponseIsLoaded (FerroxAudioProcessor& processor, int numChannels, double rate)
{
    juce::AudioBuffer<float> silence (numChannels, options.blockSize);
    juce::MidiBuffer midi;

    auto processSilence = [&]
    {
        silence.clear();
        processor.processBlock (silence, midi);
    };

    // Half a second of silence first, the same length every time so that renders are repeatable: the parameters
    // are applied, the circuit's fade-in and smoothers settle, and the circuits with an impulse response queue its
    // load. A host plays in real time while the convolution loads on its own thread (running a unit impulse until
    // then) and swaps the new response in at the next block after it is ready. Offline we give the loader time
    // before the second block, so that the swap lands on the same block in every render.
    const int preRollBlocks = static_cast<int> (std::ceil (0.5 * rate / options.blockSize));

    for (int i = 0; i < preRollBlocks; ++i)
    {
        processSilence();

        if (hasImpulseResponse (processor.getActiveCircuitType()) && processor.getLoadedImpulseResponseSize() <= 1)
            juce::Thread::sleep (i == 0 ? 250 : 50);
    }

    for (int waited = 0; waited < 200 && processor.getLoadedImpulseResponseSize() <= 1
                         && hasImpulseResponse (processor.getActiveCircuitType()); ++waited)
    {
        juce::Thread::sleep (50);
        processSilence();
    }
}

OfflineRenderer::OfflineRenderer (RenderOptions renderOptions)
    : options (std::move (renderOptions))
{
}

RenderLevels OfflineRenderer::measure (const juce::AudioBuffer<float>& buffer)
{
    RenderLevels levels;
    double sumOfSquares = 0.0;
    float peak = 0.0f;

    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
    {
        const auto* samples = buffer.getReadPointer (ch);

        for (int n = 0; n < buffer.getNumSamples(); ++n)
        {
            peak = std::max (peak, std::abs (samples[n]));
            sumOfSquares += static_cast<double> (samples[n]) * samples[n];
        }
    }

    const auto count = static_cast<double> (buffer.getNumChannels()) * buffer.getNumSamples();
    levels.peakDb = juce::Decibels::gainToDecibels (peak, -200.0f);
    levels.rmsDb = count > 0 ? juce::Decibels::gainToDecibels (static_cast<float> (std::sqrt (sumOfSquares / count)), -200.0f)
                             : -200.0f;
    return levels;
}

bool OfflineRenderer::run (RenderResult& result, juce::String& error)
{
    juce::AudioBuffer<float> input;
    double fileRate = 0.0;

    if (! readAudioFile (options.input, input, fileRate, error))
        return false;

    if (options.preset != juce::File() && ! options.preset.existsAsFile())
    {
        error = "preset file not found: " + options.preset.getFullPathName();
        return false;
    }

    const double rate = options.sampleRate > 0.0 ? options.sampleRate : fileRate;

    if (std::abs (rate - fileRate) > 1e-6)
        input = resample (input, fileRate, rate);

    // Every parameter starts at its default, whatever the user's settings, presets or INIT preset say: a render
    // sounds the same on every machine unless --preset is given.
    FerroxAudioProcessor processor { FerroxAudioProcessor::Options::withoutUserFiles() };

    // Check every setting before any audio is produced.
    std::vector<std::pair<KT_NewFloatParameter*, float>> values;

    for (const auto& [id, text] : options.settings)
    {
        KT_NewFloatParameter* target = nullptr;

        for (auto* parameter : processor.getParameters())
            if (auto* p = dynamic_cast<KT_NewFloatParameter*> (parameter); p != nullptr && p->getParameterID() == id.toUpperCase())
                target = p;

        if (target == nullptr)
        {
            error = "unknown parameter ID \"" + id + "\"";
            return false;
        }

        float normalised = 0.0f;

        if (! toNormalised (*target, text, normalised, error))
            return false;

        values.emplace_back (target, normalised);
    }

    const int numChannels = input.getNumChannels();
    const auto channelSet = numChannels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (channelSet);
    layout.outputBuses.add (channelSet);

    if (! processor.setBusesLayout (layout))
    {
        error = "the processor refused a " + juce::String (numChannels) + "-channel layout";
        return false;
    }

    processor.prepareToPlay (rate, options.blockSize);

    if (options.preset != juce::File())
        processor.loadPresetFile (options.preset.getFullPathName());

    for (auto& [parameter, normalised] : values)
        parameter->setValueNotifyingHost (normalised);

    preRollUntilImpulseResponseIsLoaded (processor, numChannels, rate);

    const int inputLength = input.getNumSamples();
    const int tailLength = static_cast<int> (std::round (options.tailSeconds * rate));
    const int latency = processor.getLatencySamples();
    juce::AudioBuffer<float> rendered (numChannels, inputLength + tailLength + latency + options.blockSize);
    rendered.clear();
    juce::AudioBuffer<float> block (numChannels, options.blockSize);
    juce::MidiBuffer midi;

    int produced = 0;
    int lastProgress = -1;
    const bool showProgress = inputLength > static_cast<int> (rate * 10.0);

    for (int position = 0; position < inputLength + tailLength + latency; position += options.blockSize)
    {
        const int length = options.blockSize;

        for (int ch = 0; ch < numChannels; ++ch)
        {
            block.clear (ch, 0, length);
            const int available = juce::jlimit (0, length, inputLength - position);

            if (available > 0)
                block.copyFrom (ch, 0, input, ch, position, available);
        }

        processor.processBlock (block, midi);

        const int toCopy = juce::jmin (length, rendered.getNumSamples() - position);

        for (int ch = 0; ch < numChannels && toCopy > 0; ++ch)
            rendered.copyFrom (ch, position, block, ch, 0, toCopy);

        produced = position + length;

        if (showProgress)
        {
            const int progress = static_cast<int> (100.0 * juce::jmin (1.0, produced / static_cast<double> (inputLength + tailLength)));

            if (progress / 10 != lastProgress / 10)
            {
                std::cerr << "\r" << options.input.getFileName() << ": " << progress << " %" << std::flush;
                lastProgress = progress;
            }
        }
    }

    if (showProgress)
        std::cerr << std::endl;

    const int outputLength = inputLength + tailLength;
    juce::AudioBuffer<float> output (numChannels, outputLength);

    for (int ch = 0; ch < numChannels; ++ch)
        output.copyFrom (ch, 0, rendered, ch, latency, outputLength);

    // Write to a temporary file first so that a failed render leaves nothing behind.
    const auto temporary = options.output.getSiblingFile (options.output.getFileName() + ".part");
    options.output.getParentDirectory().createDirectory();

    {
        auto stream = std::make_unique<juce::FileOutputStream> (temporary);

        if (! stream->openedOk() || ! stream->setPosition (0) || ! stream->truncate().wasOk())
        {
            error = "cannot write " + options.output.getFullPathName();
            temporary.deleteFile();
            return false;
        }

        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.get(), rate, static_cast<unsigned int> (numChannels), 24, {}, 0));

        if (writer == nullptr)
        {
            error = "cannot write " + options.output.getFullPathName();
            temporary.deleteFile();
            return false;
        }

        stream.release();

        if (! writer->writeFromAudioSampleBuffer (output, 0, outputLength))
        {
            writer.reset();
            temporary.deleteFile();
            error = "cannot write " + options.output.getFullPathName();
            return false;
        }
    }

    if (! temporary.moveFileTo (options.output))
    {
        temporary.deleteFile();
        error = "cannot write " + options.output.getFullPathName();
        return false;
    }

    result.compensatedLatency = latency;
    result.numFrames = outputLength;
    result.numChannels = numChannels;
    result.sampleRate = rate;
    result.levels = measure (output);
    return true;
}
