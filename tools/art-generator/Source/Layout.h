#pragma once

#include <juce_graphics/juce_graphics.h>

namespace ferroxart
{
/** Where the editor places each picture and control, in units of the 1400 x 1080 design canvas.

    The art is drawn to line up with these bounds: the labels printed on the pedal sit under the
    knobs the editor puts on top of it, the background leaves room for the preset bar and the
    bottom row of small knobs, and so on. Keep these in step with the editor's layout.
*/
namespace layout
{
    constexpr int canvasWidth  = 1400;
    constexpr int canvasHeight = 1080;

    inline juce::Rectangle<int> pedal()        { return { 453, 101, 495, 879 }; }
    inline juce::Rectangle<int> levelKnob()    { return { 492, 214, 100, 101 }; }
    inline juce::Rectangle<int> lowKnob()      { return { 598, 214, 100, 101 }; }
    inline juce::Rectangle<int> highKnob()     { return { 702, 214, 100, 101 }; }
    inline juce::Rectangle<int> distKnob()     { return { 804, 214, 100, 101 }; }
    inline juce::Rectangle<int> powerLed()     { return { 684, 156, 31, 31 }; }
    inline juce::Rectangle<int> footswitch()   { return { 450, 412, 501, 570 }; }

    /** Centre of the chrome stomp switch drawn in the footswitch pictures, on the pedal's centre line
        in its lower third; the pedal's printing leaves this spot free. */
    inline juce::Point<float> switchCentre()   { return { 700.5f, 781.0f }; }

    /** The logo drawing shrinks its 722 x 134 view box by 0.24 into this corner. */
    inline juce::Rectangle<int> logo()         { return { 20, 20, 173, 32 }; }
    inline juce::Rectangle<int> logoMenu()     { return { 20, 20, 206, 58 }; }
    inline juce::Rectangle<int> hqButton()     { return { 259, 10, 54, 54 }; }
    inline juce::Rectangle<int> presetMenu()   { return { 475, 12, 450, 54 }; }
    /** From the HQ button's left edge to the delete button's right edge. */
    inline juce::Rectangle<int> presetBar()    { return { 259, 10, 1087 - 259, 56 }; }
    inline juce::Rectangle<int> newsBell()     { return { 1067, 0, 80, 80 }; }
    inline juce::Rectangle<int> pluginVersion(){ return { 452, 50, 496, 54 }; }

    /** Captions (TYPE, GATE, IN, OUT, MIX) and, below them, the circuit menu and four small knobs. */
    inline juce::Rectangle<int> bottomRow()    { return { 418, 996, 974 - 418, 1060 - 996 }; }

    /** The knob film strip: 128 frames of one knob, stacked vertically. */
    constexpr int knobFrameWidth  = 100;
    constexpr int knobFrameHeight = 101;
    constexpr int knobFrameCount  = 128;

    /** The LED strip: frame 0 lit, frame 1 dark. */
    constexpr int ledFrameSize  = 31;
    constexpr int ledFrameCount = 2;

    constexpr int aboutLogoWidth  = 165;
    constexpr int aboutLogoHeight = 32;

    /** Converts canvas bounds into the pedal picture's own coordinates. */
    inline juce::Rectangle<int> onPedal (juce::Rectangle<int> canvasBounds)
    {
        return canvasBounds - pedal().getPosition();
    }

    /** Converts canvas bounds into the footswitch picture's own coordinates. */
    inline juce::Rectangle<int> onFootswitch (juce::Rectangle<int> canvasBounds)
    {
        return canvasBounds - footswitch().getPosition();
    }

    /** Converts a canvas point into the pedal picture's coordinates. */
    inline juce::Point<float> onPedal (juce::Point<float> canvasPoint)
    {
        return canvasPoint - pedal().getPosition().toFloat();
    }

    /** Converts a canvas point into the footswitch picture's coordinates. */
    inline juce::Point<float> onFootswitch (juce::Point<float> canvasPoint)
    {
        return canvasPoint - footswitch().getPosition().toFloat();
    }
}
}
