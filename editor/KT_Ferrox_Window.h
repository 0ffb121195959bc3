#pragma once

#include "editor/KT_ResizableCornerComponent.h"
#include "editor/dialogs/KT_NativeDialogs.h"
#include "editor/dialogs/KT_NewAboutComponent.h"
#include "editor/dialogs/KT_SettingsWindow.h"
#include "editor/lookandfeel/PluginLookAndFeel.h"
#include "editor/widgets/FilmStripKnob.h"
#include "editor/widgets/KT_Animation.h"
#include "editor/widgets/KT_ColorKnob.h"
#include "editor/widgets/KT_ComboBox.h"
#include "editor/widgets/KT_DriveKnob.h"
#include "editor/widgets/KT_ImageButton.h"
#include "editor/widgets/KT_PresetMenu.h"
#include "editor/widgets/KT_ResizableLabel.h"
#include "editor/widgets/KT_ScaledImage.h"
#include "editor/widgets/KT_TextButton.h"
#include "newsfeed/KT_NewsFeedComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class FerroxAudioProcessor;
class KT_NewFloatParameter;

/**
    The pedal as drawn in the editor: a 1400 x 1080 canvas holding the background, the pedal picture and every
    control, laid out in canvas units. The editor scales the whole canvas to its window size, so controls never
    move relative to the art.

    The canvas writes the parameters when the user works a control. Nothing listens to the parameters: every
    50 ms the editor calls refreshFromProcessor, which copies parameter values, the engine's circuit type, the
    parameter locks and the preset's modified mark into the controls without notifying anyone, so a host change
    never reads as a user edit.
*/
class KT_Ferrox_Window : public juce::Component,
                         public juce::Slider::Listener,
                         public juce::ComboBox::Listener,
                         public juce::Button::Listener
{
public:
    explicit KT_Ferrox_Window (FerroxAudioProcessor* processor);
    ~KT_Ferrox_Window() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void sliderValueChanged (juce::Slider*) override;
    void sliderDragStarted (juce::Slider*) override;
    void sliderDragEnded (juce::Slider*) override;
    void comboBoxChanged (juce::ComboBox*) override;
    void buttonClicked (juce::Button*) override;

    /** Pulls the processor's state into the controls; the editor's timer calls it every 50 ms. */
    void refreshFromProcessor();

    //==============================================================================
    // The preset bar (KT_Ferrox_WindowPresets.cpp)

    /** Asks for a file and saves the current sound there as a preset, then selects it in the preset box. */
    void savePreset();

    /** Asks before deleting the preset file permanently, then selects and loads the preset before it. */
    void deletePreset (const juce::File& presetFile);

    /** Finds the processor's current preset in the freshly scanned list and shows it, with "*" if modified. */
    void showCurrentPreset();

    /** Selects (and so loads) the preset before the current one, wrapping from the first to the last. */
    void selectPreviousPreset();

    /** Selects (and so loads) the preset after the current one, wrapping from the last to the first. */
    void selectNextPreset();

    /** Asks for confirmation, then reloads the current preset's file and clears the modified mark. */
    void revertPreset();

    /** Index arithmetic of the previous and next buttons over n presets with k selected; below 0 means none. */
    static int previousPresetIndex (int numPresets, int currentIndex);
    static int nextPresetIndex (int numPresets, int currentIndex);

    static const juce::String revertTitle;
    static const juce::String revertMessage;

    //==============================================================================
    /** Replaces the dialogs the editor asks the desktop through (the tests answer them themselves). */
    void setDialogs (std::unique_ptr<quorvia::KT_NativeDialogs> newDialogs);
    quorvia::KT_NativeDialogs& getDialogs() noexcept { return *dialogs; }

    /** Item ids of the logo menu. */
    enum LogoMenuItem
    {
        websiteItem = 1,
        manualItem = 2,
        aboutItem = 4,
        settingsItem = 5,
        videoChannelItem = 100,
        facebookPageItem = 101,
        facebookGroupItem = 102,
        userAreaItem = 103,
        smallSizeItem = 203,
        defaultSizeItem = 204,
        bigSizeItem = 205
    };

    /** The parameter a slider of the canvas is bound to, or nullptr for a slider outside the table. */
    KT_NewFloatParameter* getParameterForSlider (const juce::Slider*) const;

    static constexpr int designWidth = 1400;
    static constexpr int designHeight = 1080;

    static const juce::Colour windowDarkColour;
    static const juce::Colour windowLightColour;

    /** The text of the version line. */
    static juce::String versionText();

    // The controls, public so that the editor's tests can work them like a user does.
    FerroxAudioProcessor* const processor;
    bool openedEarly = false;

    juce::Image backgroundImage;
    juce::Image pedalImage;
    quorvia::KT_ScaledImage pedalImageView;
    std::unique_ptr<pluginLookAndFeel> windowLookAndFeel;
    std::unique_ptr<quorvia::KT_NativeDialogs> dialogs;
    quorvia::KT_NewAboutComponent aboutBox;
    quorvia::KT_SettingsWindow settingsWindow;
    std::unique_ptr<juce::Drawable> logoDrawable;
    quorvia::KT_ComboBox logoMenu;
    std::unique_ptr<KT_TextButton> prevButton, nextButton, saveButton, delButton, randButton, resetButton, hqButton;
    quorvia::KT_PresetMenu presetMenu;
    juce::Label pluginVersion;
    std::unique_ptr<quorvia::FilmStripKnob> distToneLowSlider, distToneHiSlider, distLevelSlider;
    std::unique_ptr<quorvia::KT_DriveKnob> distDriveSlider;
    std::unique_ptr<KT_Animation> powerLed;
    std::unique_ptr<quorvia::KT_ImageButton> footswitch;
    KT_ResizableLabel inputLabel { {}, "IN" };
    KT_ResizableLabel outputLabel { {}, "OUT" };
    KT_ResizableLabel mixLabel { {}, "MIX" };
    KT_ResizableLabel gateLabel { {}, "GATE" };
    KT_ResizableLabel typeLabel { {}, "TYPE" };
    std::unique_ptr<quorvia::KT_ColorKnob> inputGainKnob, outputGainKnob, mixKnob, gateKnob;
    quorvia::KT_ComboBox circuitMenu;
    juce::Array<quorvia::FilmStripKnob*> filmStripKnobs;
    juce::Array<KT_Animation*> animations;
    juce::Array<quorvia::KT_ImageButton*> imageButtons;
    std::unique_ptr<quorvia::KT_NewsFeedComponent> newsFeed;
    bool newsLoaded = false;
    bool newsMarkedRead = false;
    juce::String currentPresetName;
    juce::Random randomiser;

    static constexpr int defaultWidth = 700, defaultHeight = 540;
    static constexpr int smallWidth = 466, smallHeight = 360;
    static constexpr int bigWidth = 1050, bigHeight = 810;

private:
    void addLogoAndMenu();
    void addPresetBar();
    void addPedalKnobs();
    void addFootswitchAndLed();
    void addBottomRow();
    void setUpFocusOrder();

    void configureSelector (juce::ComboBox& box, const juce::String& name);
    void configurePedalKnob (quorvia::FilmStripSlider& knob, const juce::String& name);
    std::unique_ptr<KT_TextButton> makeIconButton (const juce::String& name, const juce::String& text,
                                                   const juce::String& accessibleTitle, const juce::Font& font);
    std::unique_ptr<quorvia::KT_ColorKnob> makeColorKnob (KT_NewFloatParameter* parameter);
    void placeCaptionAndKnob (KT_ResizableLabel& caption, int x, int y, quorvia::KT_ColorKnob* knob);

    void randomiseParameters();
    void markPresetModified();

    void presetBoxChanged();
    juce::String presetsFolderPath() const;
    void savePresetTo (juce::File file);

    void addLogoMenuItems();
    void performLogoMenuAction (int itemId);

    void synchroniseParameterLocks();
    void copyValuesIntoControls();
    void applyDriveKnobBypass();
    void showPresetModifiedMark();
    void refreshCaptions();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KT_Ferrox_Window)
};
