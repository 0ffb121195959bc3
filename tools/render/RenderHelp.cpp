#include "RenderHelp.h"

#include "ParameterValues.h"
#include "engine/CircuitTypes.h"
#include "plugin/PluginProcessor.h"

namespace
{
    juce::String valuesOf (const ParameterDefinition& row)
    {
        if (row.isSwitch)
            return "on/off";

        return ParameterValues::inUnits (row.start, row, false) + " to " + ParameterValues::inUnits (ParameterValues::upperLimit (row), row);
    }

    juce::String parameterLines()
    {
        juce::String lines;
        lines << "  " << juce::String ("ID").paddedRight (' ', 9) << juce::String ("Name").paddedRight (' ', 19)
              << juce::String ("Values").paddedRight (' ', 16) << "Default\n";

        for (const auto& row : parameterTable)
            lines << "  " << juce::String (row.id).paddedRight (' ', 9) << juce::String (row.name).paddedRight (' ', 19)
                  << valuesOf (row).paddedRight (' ', 16) << ParameterValues::defaultText (row) << "\n";

        return lines;
    }

    juce::String circuitLines()
    {
        juce::String lines;

        for (int type = 0; type < numCircuitTypes; ++type)
            lines << "  " << type << "  " << circuitVariant (type).name << "\n";

        return lines;
    }
}

namespace RenderHelp
{
    juce::String helpText()
    {
        juce::String text;
        text << "Usage: ferrox-render IN.wav OUT.wav [OPTION...]\n"
                "  or:  ferrox-render IN.wav... --out-dir DIR [OPTION...]\n"
                "Render audio files offline through the Ferrox Stomp distortion, as a host would play them.\n"
                "\n"
                "Each output is a 24-bit WAV file at the render rate, as long as its input plus the tail, with the\n"
                "latency of HQ compensated. Mono input gives mono output, stereo gives stereo. With --out-dir every\n"
                "input gets the same settings and its own output, named after the input; the files render in\n"
                "parallel, one processor per core. An output is written only when its render succeeds.\n"
                "\n"
                "Options:\n"
                "  --set ID=VALUE   set a parameter in the units below; repeat for more parameters\n"
                "  --preset FILE    load a preset file (.aup) first; --set values apply on top of it. A file that\n"
                "                   does not parse or is not a preset is an error; a value the preset lacks or\n"
                "                   that is not a number takes its default, with a warning on standard error\n"
                "  --rate HZ        render at this sample rate, 8000 to 384000 (default: the input's rate)\n"
                "  --block N        samples per processing block, 1 to 65536 (default: 512)\n"
                "  --tail SECONDS   render this long past the end of the input, 0 to 60 (default: 0)\n"
                "  --out-dir DIR    write each input's render into DIR as NAME.wav; allows several inputs\n"
                "  --jobs N         render at most N files at once (default: one per processor core)\n"
                "  -h, --help       print this help and exit\n"
                "  --version        print the version and exit\n"
                "\n"
                "Parameters (--set ID=VALUE; switches take on or off):\n"
             << parameterLines()
             << "\n"
                "Circuit types (--set MODS=NUMBER):\n"
             << circuitLines()
             << "\n"
                "While a render takes longer than a second, its progress is shown on standard error if that is a\n"
                "terminal. Each finished render prints one line on standard output: the file, its length, channels,\n"
                "rate, peak and RMS level, and the latency that was compensated.\n"
                "\n"
                "Exit status: 0 when every render succeeded, 1 when a render failed, 2 for a usage error (an unknown\n"
                "option, a wrong value, a preset file that is missing or cannot be used), in which case nothing is\n"
                "rendered.\n"
                "\n"
                "Examples:\n"
                "  ferrox-render riff.wav crunch.wav --set MODS=2 --set DIST=70 --set IGAIN=-6\n"
                "  ferrox-render take1.wav take2.wav --out-dir rendered --set MODS=8 --set HQ=on --set GATE=40\n";
        return text;
    }

    juce::String versionText()
    {
        return "ferrox-render (Ferrox Stomp) " + juce::String (FerroxAudioProcessor::getVersionComponent (0)) + "."
               + juce::String (FerroxAudioProcessor::getVersionComponent (1)) + "."
               + juce::String (FerroxAudioProcessor::getVersionComponent (2)) + "\n";
    }
}
