#pragma once

#include <juce_graphics/juce_graphics.h>

namespace ferroxart
{
/** Writes the finished pictures into the output folder, refusing any of the wrong size.

    The editor cuts frames out of these pictures by fixed sizes, so a picture that is one pixel
    off would show a misplaced knob or LED: every write checks the size before writing and reads
    the file back to check it again. Failures throw std::runtime_error.
*/
class ArtOutput
{
public:
    explicit ArtOutput (const juce::File& folder);

    void writePng (const juce::String& fileName, const juce::Image& image, int expectedWidth, int expectedHeight) const;
    void writeText (const juce::String& fileName, const juce::String& text) const;

    juce::File fileFor (const juce::String& fileName) const   { return folder.getChildFile (fileName); }

private:
    juce::File folder;
};
}
