#include "RenderOptions.h"

juce::String RenderOptions::usage()
{
    return "usage: ferrox-render IN.wav OUT.wav [--preset FILE.aup] [--set ID=VALUE ...] [--rate R] [--block N] "
           "[--tail SECONDS]";
}

std::optional<RenderOptions> RenderOptions::parse (const juce::StringArray& arguments, juce::String& error)
{
    RenderOptions options;
    juce::StringArray positional;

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

    auto isNumber = [] (const juce::String& text)
    {
        return text.trim().isNotEmpty() && text.trim().containsOnly ("0123456789.+-eE");
    };

    for (int i = 0; i < arguments.size(); ++i)
    {
        const auto& argument = arguments[i];
        juce::String value;

        if (argument == "--preset")
        {
            if (! needsValue (i, argument, value))
                return {};

            options.preset = juce::File::getCurrentWorkingDirectory().getChildFile (value);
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

            options.settings.emplace_back (value.upToFirstOccurrenceOf ("=", false, false).trim(),
                                           value.fromFirstOccurrenceOf ("=", false, false).trim());
        }
        else if (argument == "--rate" || argument == "--block" || argument == "--tail")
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
        else if (argument.startsWith ("--"))
        {
            error = "unknown option " + argument;
            return {};
        }
        else
        {
            positional.add (argument);
        }
    }

    if (positional.size() != 2)
    {
        error = usage();
        return {};
    }

    options.input = juce::File::getCurrentWorkingDirectory().getChildFile (positional[0]);
    options.output = juce::File::getCurrentWorkingDirectory().getChildFile (positional[1]);
    return options;
}
