/*
 * Writes PNG and text files into one output folder, which the constructor creates. Each PNG is
 * checked against its expected size, written after removing any older file, then read back from
 * disk and checked again. Every failure throws std::runtime_error through fail, and each success
 * prints the written file's path.
 */
#include "ArtOutput.h"

#include <iostream>
#include <stdexcept>

namespace ferroxart
{
namespace
{
    void fail (const juce::String& message)
    {
        throw std::runtime_error (message.toStdString());
    }

    juce::String sizeText (int w, int h)
    {
        return juce::String (w) + " x " + juce::String (h);
    }
}

ArtOutput::ArtOutput (const juce::File& outputFolder)
    : folder (outputFolder)
{
    if (! folder.createDirectory())
        fail ("cannot create output folder " + folder.getFullPathName());
}

void ArtOutput::writePng (const juce::String& fileName, const juce::Image& image, int expectedWidth, int expectedHeight) const
{
    if (! image.isValid() || image.getWidth() != expectedWidth || image.getHeight() != expectedHeight)
        fail (fileName + " was drawn at " + sizeText (image.getWidth(), image.getHeight())
              + " but must be " + sizeText (expectedWidth, expectedHeight));

    const auto file = fileFor (fileName);
    // FileOutputStream writes after any contents already in the file, so without this delete a new
    // PNG would be appended to an old one.
    file.deleteFile();

    {
        // The stream lives in this inner block so it is closed and flushed before the file is read
        // back below.
        juce::FileOutputStream stream (file);
        juce::PNGImageFormat png;

        if (! stream.openedOk() || ! png.writeImageToStream (image, stream))
            fail ("cannot write " + file.getFullPathName());
    }

    const auto reloaded = juce::ImageFileFormat::loadFrom (file);

    if (reloaded.getWidth() != expectedWidth || reloaded.getHeight() != expectedHeight)
        fail (file.getFullPathName() + " reads back as " + sizeText (reloaded.getWidth(), reloaded.getHeight())
              + " instead of " + sizeText (expectedWidth, expectedHeight));

    std::cout << "wrote " << file.getFullPathName() << " (" << sizeText (expectedWidth, expectedHeight) << ")" << std::endl;
}

void ArtOutput::writeText (const juce::String& fileName, const juce::String& text) const
{
    const auto file = fileFor (fileName);

    if (! file.replaceWithText (text, false, false, "\n"))
        fail ("cannot write " + file.getFullPathName());

    std::cout << "wrote " << file.getFullPathName() << std::endl;
}
}
