#include "OfflineRenderer.h"

#include "ParameterValues.h"
#include "plugin/PluginProcessor.h"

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

    /** How long a render lets the pedal play silence before the input. */
    constexpr double settlingSeconds = 0.5;

    /** Plays silence through the prepared processor, with its values set, until it sounds as it does in a host that
        has been running: the values applied, the crossfade from the dry signal and the circuit's fade-in over, the
        smoothers at their targets. A render is then what a running host plays from the input's first sample on,
        and two renders of the same settings agree from the first sample. */
    void settle (FerroxAudioProcessor& processor, int numChannels, int blockSize, double rate)
    {
        juce::AudioBuffer<float> silence (numChannels, blockSize);
        juce::MidiBuffer midi;
        const int numBlocks = static_cast<int> (std::ceil (settlingSeconds * rate / blockSize));

        for (int block = 0; block < numBlocks; ++block)
        {
            silence.clear();
            processor.processBlock (silence, midi);
        }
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

        if (! ParameterValues::toNormalised (id, text, normalised, error))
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

    if (options.preset.has_value())
        processor.readStateXml (*options.preset->document);

    for (auto& [parameter, normalised] : values)
        parameter->setValueNotifyingHost (normalised);

    settle (processor, numChannels, options.blockSize, rate);

    // The values are applied by now, with the latency they bring: the output is that much longer, and starts that
    // much later in what the processor plays.
    const int latency = processor.getLatencySamples();
    const int inputLength = input.getNumSamples();
    const int tailLength = static_cast<int> (std::round (options.tailSeconds * rate));
    const int totalLength = inputLength + tailLength + latency;

    juce::AudioBuffer<float> rendered (numChannels, totalLength + options.blockSize);
    rendered.clear();
    juce::AudioBuffer<float> block (numChannels, options.blockSize);
    juce::MidiBuffer midi;

    for (int position = 0; position < totalLength; position += options.blockSize)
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

        if (onProgress != nullptr)
            onProgress (juce::jmin (1.0, (position + length) / static_cast<double> (totalLength)));
    }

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
