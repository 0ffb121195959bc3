/*  ferrox-art-generator: draws every picture of the Ferrox Stomp editor.

    Usage: ferrox-art-generator --fonts <resources/fonts> --out <resources/images> [--preview <file.png>]

    Writes Background.png, Pedal.png, Knob.png, Led.png, FootswitchUp.png, FootswitchDown.png,
    Logo.svg and AboutLogo.png. Exits with status 1, naming the file, when any picture comes out
    at the wrong size or cannot be written.
*/

#include <juce_gui_basics/juce_gui_basics.h>
#include <iostream>
#include <stdexcept>

#include "ArtFonts.h"
#include "ArtOutput.h"
#include "BackgroundArt.h"
#include "FootswitchArt.h"
#include "KnobArt.h"
#include "Layout.h"
#include "LedArt.h"
#include "LogoArt.h"
#include "PedalArt.h"
#include "PreviewArt.h"

namespace
{
    // Unset entries stay as default-constructed juce::File values, which the checks below and in
    // main compare against.
    struct Options
    {
        juce::File fontsFolder, outputFolder, previewFile;
    };

    Options parseArguments (int argc, char* argv[])
    {
        Options options;
        const auto cwd = juce::File::getCurrentWorkingDirectory();

        // Arguments are read as key/value pairs: with argc = 5, keys are read at 1 and 3. A final
        // key with no value after it is not read.
        for (int i = 1; i + 1 < argc; i += 2)
        {
            const juce::String key (argv[i]);
            // A relative value resolves against the working directory.
            const auto value = cwd.getChildFile (juce::String (argv[i + 1]));

            // A repeated key overwrites the earlier value.
            if (key == "--fonts")        options.fontsFolder = value;
            else if (key == "--out")     options.outputFolder = value;
            else if (key == "--preview") options.previewFile = value;
            else throw std::runtime_error (("unknown option " + key).toStdString());
        }

        // The fonts and output folders are required, while the preview file is optional.
        if (options.fontsFolder == juce::File() || options.outputFolder == juce::File())
            throw std::runtime_error ("usage: ferrox-art-generator --fonts <folder> --out <folder> [--preview <file.png>]");

        return options;
    }

    juce::Image scaledDown (const juce::Image& source, int width, int height)
    {
        juce::Image result (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
        juce::Graphics g (result);
        // High-quality resampling is used because the canvas is scaled down to 700 × 540.
        g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
        g.drawImage (source, 0, 0, width, height, 0, 0, source.getWidth(), source.getHeight());
        return result;
    }

    void writePreview (const juce::File& outputFolder, const juce::File& previewFile)
    {
        using namespace ferroxart;
        // The canvas is composed from the files already in the output folder, so this must run
        // after every picture is written. That is why main calls it last.
        const auto canvas = previewArt::composeCanvas (outputFolder);
        const ArtOutput previewOutput (previewFile.getParentDirectory());
        // Two files are written next to the preview path. For example, preview.png gets the 700 ×
        // 540 version and preview-full.png gets the full canvas size.
        previewOutput.writePng (previewFile.getFileName(), scaledDown (canvas, 700, 540), 700, 540);
        previewOutput.writePng (previewFile.getFileNameWithoutExtension() + "-full.png", canvas,
                                layout::canvasWidth, layout::canvasHeight);
    }
}

int main (int argc, char* argv[])
{
    using namespace ferroxart;

    // The logo is checked with JUCE's SVG reader, whose drawables are components.
    const juce::ScopedJuceInitialiser_GUI juceGui;

    try
    {
        // Any exception thrown while parsing, loading fonts, rendering or writing lands in the
        // catch below and gives status 1.
        const auto options = parseArguments (argc, argv);
        const ArtFonts fonts (options.fontsFolder);
        const ArtOutput output (options.outputFolder);

        // Each writePng call is also given the width and height the picture is meant to have.
        output.writePng ("Background.png", backgroundArt::render(), layout::canvasWidth, layout::canvasHeight);
        output.writePng ("Pedal.png", pedalArt::render (fonts), layout::pedal().getWidth(), layout::pedal().getHeight());
        output.writePng ("Knob.png", knobArt::renderFilmStrip(),
                         layout::knobFrameWidth, layout::knobFrameHeight * layout::knobFrameCount);
        output.writePng ("Led.png", ledArt::renderStrip(), layout::ledFrameSize, layout::ledFrameSize * layout::ledFrameCount);
        output.writePng ("FootswitchUp.png", footswitchArt::renderUp(), layout::footswitch().getWidth(), layout::footswitch().getHeight());
        output.writePng ("FootswitchDown.png", footswitchArt::renderDown(), layout::footswitch().getWidth(), layout::footswitch().getHeight());

        // The same SVG text is written to Logo.svg and rasterised for AboutLogo.png, so both show
        // identical geometry.
        const auto logo = logoArt::createSvg (fonts);
        output.writeText ("Logo.svg", logo);
        output.writePng ("AboutLogo.png", logoArt::renderSvg (logo, layout::aboutLogoWidth, layout::aboutLogoHeight),
                         layout::aboutLogoWidth, layout::aboutLogoHeight);

        if (options.previewFile != juce::File())
            writePreview (options.outputFolder, options.previewFile);
    }
    catch (const std::exception& e)
    {
        // The message goes to standard error, prefixed with the program name.
        std::cerr << "ferrox-art-generator: " << e.what() << std::endl;
        return 1;
    }

    return 0;
}
