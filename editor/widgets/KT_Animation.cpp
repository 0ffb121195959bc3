/*
 * Draws a value-holding slider as one frame of a film strip and swallows each mouse input it
 * overrides, so only code can change what it shows.
 */
#include "editor/widgets/KT_Animation.h"

KT_Animation::KT_Animation (const juce::Image& filmStrip, int numFrames, bool framesSideBySide)
    : strip (filmStrip, numFrames, framesSideBySide)
{
}

void KT_Animation::mouseEnter (const juce::MouseEvent&) {}
void KT_Animation::mouseDown (const juce::MouseEvent&) {}
void KT_Animation::mouseDrag (const juce::MouseEvent&) {}
void KT_Animation::mouseUp (const juce::MouseEvent&) {}
void KT_Animation::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) {}

void KT_Animation::paint (juce::Graphics& g)
{
    strip.draw (g, getLocalBounds(), static_cast<float> (valueToProportionOfLength (getValue())));
}

bool KT_Animation::keyPressed (const juce::KeyPress&, juce::Component*)
{
    return false;
}

// This matches the frame that paint draws for the same value.
int KT_Animation::getFrameIndex()
{
    return quorvia::FilmStrip::frameIndexFor (static_cast<float> (valueToProportionOfLength (getValue())),
                                              strip.frameCount);
}
