// Frame selection of the knob and LED film strips, and that painting shows exactly the selected frame.

#include "editor/widgets/FilmStrip.h"
#include "editor/widgets/FilmStripKnob.h"
#include "editor/widgets/KT_Animation.h"
#include "unit/editor/EditorTestSupport.h"

#include <gtest/gtest.h>

namespace
{
    /** A strip whose frame i is filled with grey level i, so a painted picture tells which frame it shows. */
    juce::Image numberedStrip (int numFrames, int frameWidth, int frameHeight)
    {
        // Frames are stacked top to bottom, so the image is frameHeight * numFrames tall; the last
        // argument starts it fully transparent.
        juce::Image strip (juce::Image::ARGB, frameWidth, frameHeight * numFrames, true);
        juce::Graphics g (strip);

        for (int frame = 0; frame < numFrames; ++frame)
        {
            // greyLevel (frame / 255) gives red, green and blue the value frame itself (frame 63
            // gives 63), so up to 256 frames stay distinguishable when read back.
            g.setColour (juce::Colour::greyLevel (static_cast<float> (frame) / 255.0f));
            g.fillRect (0, frame * frameHeight, frameWidth, frameHeight);
        }

        return strip;
    }

    int frameShownBy (juce::Component& component)
    {
        const auto picture = component.createComponentSnapshot (component.getLocalBounds(), true, 1.0f);
        // The snapshot's centre pixel lies inside the single frame drawn over the whole component,
        // and its red channel is that frame's number.
        return picture.getPixelAt (picture.getWidth() / 2, picture.getHeight() / 2).getRed();
    }
}

TEST (FilmStrip, FrameForProportionTruncatesTowardsTheFirstFrame)
{
    struct Case { float proportion; int frames; int expected; };

    // Expected values follow truncation of proportion * (frames - 1): 0.5 * 127 = 63.5 gives 63,
    // and 0.999 * 127 = 126.87 gives 126; with two frames 0.9999 * 1 truncates to 0, so only
    // exactly 1.0 reaches frame 1.
    const Case cases[] = {
        { 0.0f, 128, 0 }, { 0.5f, 128, 63 }, { 1.0f, 128, 127 }, { 0.999f, 128, 126 }, { 1.0f / 127.0f, 128, 1 },
        // The LED: the second (dark) frame shows only at the very top of the range.
        { 0.0f, 2, 0 }, { 0.5f, 2, 0 }, { 0.9999f, 2, 0 }, { 1.0f, 2, 1 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (quorvia::FilmStrip::frameIndexFor (c.proportion, c.frames), c.expected)
            << c.proportion << " of " << c.frames << " frames";
}

TEST (FilmStrip, FrameSizeAndSourceAreaFollowTheStripLayout)
{
    // 12928 / 128 gives a frame height of 101; frame 63 therefore starts at y = 63 * 101.
    const quorvia::FilmStrip knob (juce::Image (juce::Image::ARGB, 100, 12928, true), 128, false);
    EXPECT_EQ (knob.frameWidth, 100);
    EXPECT_EQ (knob.frameHeight, 101);
    EXPECT_EQ (knob.sourceArea (63), juce::Rectangle<int> (0, 63 * 101, 100, 101));

    // The final true lays frames side by side: 62 / 2 gives 31-pixel-wide frames, and frame 1
    // starts at x = 31.
    const quorvia::FilmStrip sideBySide (juce::Image (juce::Image::ARGB, 62, 31, true), 2, true);
    EXPECT_EQ (sideBySide.frameWidth, 31);
    EXPECT_EQ (sideBySide.sourceArea (1), juce::Rectangle<int> (31, 0, 31, 31));

    // An image with no pixels yields zero-sized frames.
    const quorvia::FilmStrip empty (juce::Image(), 128, false);
    EXPECT_EQ (empty.frameWidth, 0);
    EXPECT_EQ (empty.frameHeight, 0);
}

TEST (FilmStrip, KnobPaintsTheFrameOfItsValue)
{
    StateTestSupport::TemporaryHome home;
    FerroxAudioProcessor processor;
    quorvia::FilmStripKnob knob (numberedStrip (128, 10, 10), processor.level);
    // An interval of 0 leaves values unsnapped, so 0.5 maps to frame 63 exactly as frameIndexFor
    // does above.
    knob.setRange (0.0, 1.0, 0.0);
    knob.setBounds (0, 0, 40, 40);

    for (const auto& [value, frame] : { std::pair { 0.0, 0 }, { 0.5, 63 }, { 1.0, 127 } })
    {
        knob.setValue (value, juce::dontSendNotification);
        EXPECT_EQ (knob.getFrameIndex(), frame) << value;
        EXPECT_EQ (frameShownBy (knob), frame) << value;
    }
}

TEST (FilmStrip, LedShowsTheLitFrameUnlessTheValueIsExactlyOne)
{
    KT_Animation led (numberedStrip (2, 31, 31), 2, false);
    led.setRange (0.0, 1.0, 0.0);
    led.setBounds (0, 0, 31, 31);

    // 0.99 * (2 - 1) truncates to frame 0, so the LED changes frame only at exactly 1.0.
    for (const auto& [value, frame] : { std::pair { 0.0, 0 }, { 0.99, 0 }, { 1.0, 1 } })
    {
        led.setValue (value, juce::dontSendNotification);
        EXPECT_EQ (frameShownBy (led), frame) << value;
    }
}
