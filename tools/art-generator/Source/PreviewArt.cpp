#include "PreviewArt.h"

#include <stdexcept>

#include "Layout.h"
#include "LogoArt.h"

namespace ferroxart::previewArt
{
namespace
{
    juce::Image load (const juce::File& folder, const juce::String& name)
    {
        auto image = juce::ImageFileFormat::loadFrom (folder.getChildFile (name));

        if (! image.isValid())
            throw std::runtime_error (("preview cannot read " + name).toStdString());

        return image;
    }

    void drawFrame (juce::Graphics& g, const juce::Image& strip, int frame, int frameWidth, int frameHeight, juce::Rectangle<int> target)
    {
        g.drawImage (strip, target.getX(), target.getY(), target.getWidth(), target.getHeight(),
                     0, frame * frameHeight, frameWidth, frameHeight);
    }
}

juce::Image composeCanvas (const juce::File& folder)
{
    juce::Image canvas (juce::Image::ARGB, layout::canvasWidth, layout::canvasHeight, true, juce::SoftwareImageType());
    juce::Graphics g (canvas);

    g.drawImageAt (load (folder, "Background.png"), 0, 0);
    g.drawImageAt (load (folder, "Pedal.png"), layout::pedal().getX(), layout::pedal().getY());

    const auto knob = load (folder, "Knob.png");

    for (const auto& bounds : { layout::levelKnob(), layout::lowKnob(), layout::highKnob(), layout::distKnob() })
        drawFrame (g, knob, 64, layout::knobFrameWidth, layout::knobFrameHeight, bounds);

    drawFrame (g, load (folder, "Led.png"), 0, layout::ledFrameSize, layout::ledFrameSize, layout::powerLed());
    g.drawImageAt (load (folder, "FootswitchUp.png"), layout::footswitch().getX(), layout::footswitch().getY());

    const auto logoText = folder.getChildFile ("Logo.svg").loadFileAsString();
    g.drawImageAt (logoArt::renderSvg (logoText, layout::logo().getWidth(), layout::logo().getHeight()),
                   layout::logo().getX(), layout::logo().getY());
    return canvas;
}
}
