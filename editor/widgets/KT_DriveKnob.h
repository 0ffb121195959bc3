#pragma once

#include "editor/widgets/FilmStripSlider.h"

namespace quorvia
{
/**
    The pedal's distortion knob. It turns and shows its value like the other film-strip knobs; in addition,
    Shift + double-click opens a small entry box below it for typing a value, and a right-click opens a menu with
    "Bypass Distortion", which switches the distortion stage off while the rest of the pedal keeps working.

    The bypass state lives in the knob: the editor's refresh writes it into the Bypass Distortion parameter, so
    while an editor is open the knob decides that parameter.
*/
class KT_DriveKnob : public FilmStripSlider
{
public:
    /** The value bubble of the drive knob. */
    class DriveKnobPopupDisplayComponent : public KnobValueBubble
    {
    public:
        using KnobValueBubble::KnobValueBubble;
    };

    static constexpr int typedEntryWidth = 50;
    static constexpr int typedEntryHeight = 20;

    KT_DriveKnob (const juce::Image& filmStrip, juce::AudioProcessorParameter* parameter);
    ~KT_DriveKnob() override;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void timerCallback() override;

    /** Opens the bypass menu asynchronously at the knob. */
    void showBypassMenu();

    /** Applies a bypass menu result: item 1 toggles the bypass state. */
    void handleBypassMenuResult (int result);

    /** True while the typed-entry box is open. */
    bool isTypedEntryOpen() const;

    bool menuEnabled = false;
    bool bypassDistortion = false;

protected:
    std::unique_ptr<KnobValueBubble> createValueBubble (const juce::Font& font) override;

private:
    void openTypedEntry();
    void closeTypedEntry();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KT_DriveKnob)
};
}
