#include "RenderOptions.h"

#include "ParameterValues.h"

namespace
{
    bool isNumber (const juce::String& text)
    {
        return text.trim().isNotEmpty() && text.trim().containsOnly ("0123456789.+-eE");
    }

    /** Checks the batch form's outputs: one per input, none of them replacing an input. */
    bool checkBatchOutputs (const RenderOptions& options, juce::String& error)
    {
        juce::Array<juce::File> outputs;

        for (const auto& input : options.inputs)
        {
            const auto output = options.outputFor (input);

            if (outputs.contains (output))
            {
                error = "two inputs would both be written to " + output.getFullPathName();
                return false;
            }

            if (options.inputs.contains (output))
            {
                error = "the render of " + input.getFileName() + " would replace the input " + output.getFullPathName();
                return false;
            }

            outputs.add (output);
        }

        return true;
    }
}

juce::String RenderOptions::usage()
{
    return "usage: ferrox-render IN.wav OUT.wav [OPTION...] or ferrox-render IN.wav... --out-dir DIR [OPTION...]"
           " (--help lists the options)";
}

juce::File RenderOptions::outputFor (const juce::File& inputFile) const
{
    return outputFolder.getChildFile (inputFile.getFileNameWithoutExtension() + ".wav");
}

std::optional<RenderOptions> RenderOptions::parse (const juce::StringArray& arguments, juce::String& error)
{
    RenderOptions options;
    juce::StringArray positional;
    const auto here = juce::File::getCurrentWorkingDirectory();

    auto needsValue = [&] (int& i, const juce::String& flag, juce::String& value)
    {
        if (i + 1 >= arguments.size())
        {
            error = flag + " needs a value";
            return false;
        }

        value = arguments[++i];
        return true;
    };

    for (int i = 0; i < arguments.size(); ++i)
    {
        const auto& argument = arguments[i];
        juce::String value;

        if (argument == "-h" || argument == "--help")
        {
            options.helpRequested = true;
            return options;
        }

        if (argument == "--version")
        {
            options.versionRequested = true;
            return options;
        }

        if (argument == "--preset")
        {
            if (! needsValue (i, argument, value))
                return {};

            // A preset that cannot be used is a usage error like a wrong --set value, found before any audio is
            // read; every input of a batch would render with it.
            options.preset = PresetFile::read (here.getChildFile (value), error);

            if (! options.preset.has_value())
                return {};
        }
        else if (argument == "--set")
        {
            if (! needsValue (i, argument, value))
                return {};

            if (! value.contains ("="))
            {
                error = "--set expects ID=VALUE, got \"" + value + "\"";
                return {};
            }

            const auto id = value.upToFirstOccurrenceOf ("=", false, false).trim();
            const auto text = value.fromFirstOccurrenceOf ("=", false, false).trim();
            float normalised = 0.0f;

            // A wrong value is a usage error, found before the first file is read.
            if (! ParameterValues::toNormalised (id, text, normalised, error))
                return {};

            options.settings.emplace_back (id, text);
        }
        else if (argument == "--out-dir")
        {
            if (! needsValue (i, argument, value))
                return {};

            options.outputFolder = here.getChildFile (value);
        }
        else if (argument == "--rate" || argument == "--block" || argument == "--tail" || argument == "--jobs")
        {
            if (! needsValue (i, argument, value))
                return {};

            if (! isNumber (value))
            {
                error = argument + " expects a number, got \"" + value + "\"";
                return {};
            }

            const double number = value.getDoubleValue();

            if (argument == "--rate")
            {
                if (number < 8000.0 || number > 384000.0)
                {
                    error = "--rate must lie between 8000 and 384000 Hz";
                    return {};
                }

                options.sampleRate = number;
            }
            else if (argument == "--block")
            {
                if (number < 1.0 || number > 65536.0)
                {
                    error = "--block must lie between 1 and 65536 samples";
                    return {};
                }

                options.blockSize = static_cast<int> (number);
            }
            else if (argument == "--jobs")
            {
                if (number < 1.0 || number > 256.0)
                {
                    error = "--jobs must lie between 1 and 256";
                    return {};
                }

                options.jobs = static_cast<int> (number);
            }
            else
            {
                if (number < 0.0 || number > 60.0)
                {
                    error = "--tail must lie between 0 and 60 seconds";
                    return {};
                }

                options.tailSeconds = number;
            }
        }
        else if (argument.startsWith ("-") && argument.length() > 1)
        {
            error = "unknown option " + argument + " (--help lists the options)";
            return {};
        }
        else
        {
            positional.add (argument);
        }
    }

    if (options.isBatch())
    {
        if (positional.isEmpty())
        {
            error = "--out-dir needs at least one input file";
            return {};
        }

        for (const auto& name : positional)
            options.inputs.add (here.getChildFile (name));

        if (! checkBatchOutputs (options, error))
            return {};

        return options;
    }

    if (positional.size() > 2)
    {
        error = "several input files need --out-dir DIR for their outputs";
        return {};
    }

    if (positional.size() != 2)
    {
        error = usage();
        return {};
    }

    options.input = here.getChildFile (positional[0]);
    options.output = here.getChildFile (positional[1]);
    return options;
}
