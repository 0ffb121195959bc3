/*
 * Implements the shared film-strip knob. It paints the strip frame for the value's proportion of
 * the slider range, formats value text through the bound parameter, and drives a value bubble with
 * a timer. Drags, wheel moves and the derived knob's hover call showBubble, which starts the 100
 * ms refresh. While the timer runs, bubbleMayShow is false, so repeated events do not restart it.
 * setUpValueBubble must run first, because the bubble stays null until then.
 */
#include "editor/widgets/FilmStripSlider.h"

#include <cmath>

namespace quorvia
{
namespace
{
    constexpr int bubbleRefreshMilliseconds = 100;
    constexpr int bubbleDistance = 15;
    constexpr int bubbleArrowLength = 10;
}

FilmStripSlider::FilmStripSlider (const juce::Image& filmStrip, juce::AudioProcessorParameter* parameter)
    : strip (filmStrip, knobFrameCount, false),
      boundParameter (parameter)
{
    // The parameter must be non-null: it is dereferenced here and in every text conversion.
    jassert (parameter != nullptr);
    parameterIndex = parameter->getParameterIndex();

    setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    addKeyListener (this);
    setWantsKeyboardFocus (true);
}

FilmStripSlider::~FilmStripSlider()
{
    stopTimer();
    removeKeyListener (this);
}

void FilmStripSlider::setUpValueBubble (juce::Component* parent)
{
    bubbleEnabled = true;
    bubbleParent = parent;

    // The font and placement come from the look the knob has at this moment, so this call must
    // follow setLookAndFeel.
    valueBubble = createValueBubble (getLookAndFeel().getSliderPopupFont (*this));
    valueBubble->setAlwaysOnTop (true);
    valueBubble->setAllowedPlacement (getLookAndFeel().getSliderPopupPlacement (*this));
    valueBubble->setLookAndFeel (&getLookAndFeel());

    if (bubbleParent != nullptr)
        bubbleParent->addChildComponent (valueBubble.get());
    else
        valueBubble->addToDesktop (0);
}

bool FilmStripSlider::bubbleMayShow() const
{
    return valueBubble != nullptr && ! isTimerRunning();
}

void FilmStripSlider::updateBubble (bool refreshText)
{
    if (valueBubble == nullptr)
        return;

    if (refreshText)
        valueBubble->setText (getTextFromValue (getValue()));

    valueBubble->setPosition (this, bubbleDistance, bubbleArrowLength);
    valueBubble->repaint();
}

void FilmStripSlider::showBubble()
{
    valueBubble->setVisible (true);
    // Restarting the timer resets its period, so the first refresh comes 100 ms after this call.
    startTimer (bubbleRefreshMilliseconds);
}

void FilmStripSlider::hideBubble()
{
    if (valueBubble != nullptr)
    {
        valueBubble->setVisible (false);
        stopTimer();
    }
}

void FilmStripSlider::mouseDrag (const juce::MouseEvent& e)
{
    if (bubbleMayShow())
        showBubble();

    if (isEnabled())
        juce::Slider::mouseDrag (e);
}

void FilmStripSlider::mouseUp (const juce::MouseEvent& e)
{
    // Keep the bubble a little longer after release, unless the refresh is already running.
    if (bubbleMayShow())
        startTimer (300);

    juce::Slider::mouseUp (e);
}

void FilmStripSlider::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (bubbleMayShow())
        showBubble();

    juce::Slider::mouseWheelMove (e, wheel);
}

void FilmStripSlider::paint (juce::Graphics& g)
{
    strip.draw (g, getLocalBounds(), static_cast<float> (valueToProportionOfLength (getValue())));
}

double FilmStripSlider::getValueFromText (const juce::String& text)
{
    return boundParameter->getValueForText (text);
}

juce::String FilmStripSlider::getTextFromValue (double value)
{
    if (getNumDecimalPlacesToDisplay() >= 1)
        return boundParameter->getText (static_cast<float> (value), 2);

    // With no decimals shown, 2.5 rounds to 2 and 3.5 rounds to 4 under the default rounding mode,
    // and then the slider's suffix is appended.
    return juce::String (static_cast<long long> (std::nearbyint (value))) + getTextValueSuffix();
}

bool FilmStripSlider::keyPressed (const juce::KeyPress&, juce::Component*)
{
    // Keys go on to the slider's own handling (arrow keys step the value).
    return false;
}

void FilmStripSlider::timerCallback()
{
    updateBubble (true);
}

int FilmStripSlider::getFrameIndex()
{
    // This uses the same proportion and truncation as paint, so it names the frame that is drawn.
    return FilmStrip::frameIndexFor (static_cast<float> (valueToProportionOfLength (getValue())), strip.frameCount);
}
}
