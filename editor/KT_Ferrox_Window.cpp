#include "editor/KT_Ferrox_Window.h"

#include "FerroxBinaryData.h"
#include "editor/lookandfeel/EmbeddedTypefaces.h"
#include "plugin/PluginProcessor.h"
#include "state/KT_PluginSettings.h"

namespace
{
    juce::Image loadImage (const char* data, int size)
    {
        return juce::ImageCache::getFromMemory (data, size);
    }

    // Font Awesome 4.7 code points of the preset bar's icons.
    const juce::String leftCaretGlyph = juce::String::charToString (static_cast<juce::juce_wchar> (0xf0d9));
    const juce::String rightCaretGlyph = juce::String::charToString (static_cast<juce::juce_wchar> (0xf0da));
    const juce::String floppyGlyph = juce::String::charToString (static_cast<juce::juce_wchar> (0xf0c7));
    const juce::String crossGlyph = juce::String::charToString (static_cast<juce::juce_wchar> (0xf00d));
    const juce::String randomGlyph = juce::String::charToString (static_cast<juce::juce_wchar> (0xf074));
    const juce::String circularArrowGlyph = juce::String::charToString (static_cast<juce::juce_wchar> (0xf01e));

    /** The circuit menu lists the circuits in this order; an item's id is its circuit index + 1. */
    struct CircuitMenuItem
    {
        const char* name;
        int circuitIndex;
    };

    constexpr CircuitMenuItem circuitMenuItems[] = {
        { "Default", 0 }, { "808 Mod", 2 }, { "Filth", 8 }, { "FX 56", 7 }, { "MIJ Japan", 1 },
        { "SMM-1", 6 },   { "SWEDE!", 3 },  { "Tarvex", 4 }, { "Zed", 5 },
    };

    constexpr int captionWidth = 110;
    constexpr int captionHeight = 24;
    constexpr int colorKnobSize = 34;
}

const juce::Colour KT_Ferrox_Window::windowDarkColour { 0xff3f3f3f };
const juce::Colour KT_Ferrox_Window::windowLightColour { 0xfff0e9de };

juce::String KT_Ferrox_Window::versionText()
{
    return juce::String ("Ferrox Stomp") + " - v" + JucePlugin_VersionString;
}

KT_Ferrox_Window::KT_Ferrox_Window (FerroxAudioProcessor* owner)
    : processor (owner),
      dialogs (quorvia::createJuceNativeDialogs()),
      settingsWindow (this, owner->settings.get())
{
    openedEarly = juce::Time::getMillisecondCounter() - processor->constructionTime < 500;

    windowLookAndFeel = std::make_unique<pluginLookAndFeel>();
    setLookAndFeel (windowLookAndFeel.get());
    windowLookAndFeel->applyWindowColours (windowDarkColour, windowLightColour);

    aboutBox.setBounds (0, 0, designWidth, designHeight);
    settingsWindow.settingsContent.setDialogs (dialogs.get());

    addLogoAndMenu();
    addPresetBar();

    pluginVersion.setName ("pluginVersion");
    pluginVersion.setJustificationType (juce::Justification::centred);
    pluginVersion.setLookAndFeel (windowLookAndFeel.get());
    pluginVersion.setColour (juce::Label::textColourId, windowLightColour);
    pluginVersion.setText (versionText(), juce::dontSendNotification);
    addAndMakeVisible (pluginVersion);

    // The news bell exists in every editor but shows only while the news feed runs.
    newsFeed = std::make_unique<quorvia::KT_NewsFeedComponent> (windowLightColour);
    newsFeed->bellSize = 24;
    newsFeed->iconScale = { 1.0f, 1.0f };
    newsFeed->helpText = "News";
    newsFeed->helpEnabled = true;
    newsFeed->bubbleParent = this;
    newsFeed->setTitle ("News");
    addChildComponent (newsFeed.get());
    newsFeed->setVisible (processor->newsfeed.enabled);

    backgroundImage = loadImage (FerroxBinaryData::Background_png, FerroxBinaryData::Background_pngSize);
    pedalImage = loadImage (FerroxBinaryData::Pedal_png, FerroxBinaryData::Pedal_pngSize);
    pedalImageView.setName ("Plugin BG");
    addAndMakeVisible (pedalImageView);

    addPedalKnobs();
    addFootswitchAndLed();
    addBottomRow();

    // Locks outlive the editor in the processor's table; the knobs' parameters take them back from there.
    for (auto* knob : filmStripKnobs)
        knob->getParameter()->locked = processor->parameterLocks[(size_t) knob->getParameterIndex()].load();

    // Of the settings window's rows and switches, this product offers the presets folder only.
    auto& settingsContent = settingsWindow.settingsContent;
    settingsContent.showPresetsPath = true;
    settingsContent.showSettingsPath = false;
    settingsContent.showSamplesPath = false;
    settingsContent.showIRPath = false;
    settingsContent.showLegacyToggle = false;
    settingsContent.applyVisibility();

    addChildComponent (aboutBox);

    setUpFocusOrder();
    setSize (designWidth, designHeight);

    // Show the current values from the start instead of after the first refresh tick.
    copyValuesIntoControls();
}

KT_Ferrox_Window::~KT_Ferrox_Window()
{
    setLookAndFeel (nullptr);
}

//==============================================================================
void KT_Ferrox_Window::addLogoAndMenu()
{
    logoDrawable = juce::Drawable::createFromImageData (FerroxBinaryData::Logo_svg, FerroxBinaryData::Logo_svgSize);

    if (logoDrawable != nullptr)
    {
        logoDrawable->setInterceptsMouseClicks (false, false);
        logoDrawable->setAccessible (false);
        addAndMakeVisible (logoDrawable.get());
    }

    configureSelector (logoMenu, "logoMenu");
    logoMenu.setTitle ("Quorvia menu");
    addLogoMenuItems();
}

void KT_Ferrox_Window::addPresetBar()
{
    configureSelector (presetMenu, "presetMenu");
    presetMenu.setColour (juce::ComboBox::arrowColourId, juce::Colour (0xffececec));
    presetMenu.setTextWhenNothingSelected ("Default");
    presetMenu.setTitle ("Preset");
    presetMenu.onRevealFolder = [this] (const juce::File& folder) { dialogs->revealInFileBrowser (folder); };

    // The list is scanned once here; the popup reads the disk again each time it opens.
    presetMenu.rescanPresets (presetsFolderPath());
    presetMenu.currentIndex = 0;
    presetMenu.setText (presetMenu.getPresetName (0), juce::dontSendNotification);
    showCurrentPreset();

    const auto iconFont = makeFont (iconTypeface(), 18.0f);

    prevButton = makeIconButton ("prevButton", leftCaretGlyph, "Previous preset", iconFont);
    nextButton = makeIconButton ("nextButton", rightCaretGlyph, "Next preset", iconFont);
    saveButton = makeIconButton ("saveButton", floppyGlyph, "Save preset", iconFont);
    delButton = makeIconButton ("delButton", crossGlyph, "Delete preset", iconFont);
    randButton = makeIconButton ("randButton", randomGlyph, "Randomise parameters", iconFont);
    resetButton = makeIconButton ("resetButton", circularArrowGlyph, "Reload preset", iconFont);
    hqButton = makeIconButton ("hqButton", "HQ", processor->hq->getName (100), makeFont (boldTypeface(), 15.0f));

    // The HQ switch reads as on in full light and as off half-transparent.
    hqButton->getOwnLook().setColour (juce::TextButton::textColourOnId, windowLightColour);
    hqButton->getOwnLook().setColour (juce::TextButton::textColourOffId, windowLightColour.withAlpha ((juce::uint8) 0x80));
}

void KT_Ferrox_Window::configureSelector (juce::ComboBox& box, const juce::String& name)
{
    box.setName (name);
    box.setEditableText (false);
    box.setJustificationType (juce::Justification::centred);
    box.setLookAndFeel (windowLookAndFeel.get());
    box.setColour (juce::ComboBox::backgroundColourId, juce::Colour (0x00000000));
    box.setColour (juce::ComboBox::outlineColourId, juce::Colour (0x00000000));
    box.setColour (juce::ComboBox::buttonColourId, juce::Colour (0x00000000));
    box.setColour (juce::ComboBox::arrowColourId, juce::Colour (0x00000000));
    box.setColour (juce::ComboBox::textColourId, windowLightColour);
    box.addListener (this);
    addAndMakeVisible (box);
}

std::unique_ptr<KT_TextButton> KT_Ferrox_Window::makeIconButton (const juce::String& name, const juce::String& text,
                                                                 const juce::String& accessibleTitle,
                                                                 const juce::Font& font)
{
    auto button = std::make_unique<KT_TextButton> (windowLightColour, windowLightColour);
    button->setName (name);
    button->setButtonText (text);
    button->setButtonFont (font);
    button->setTitle (accessibleTitle);
    button->setClickingTogglesState (true);
    button->addListener (this);
    addAndMakeVisible (button.get());
    return button;
}

void KT_Ferrox_Window::addPedalKnobs()
{
    const auto knobStrip = loadImage (FerroxBinaryData::Knob_png, FerroxBinaryData::Knob_pngSize);

    distLevelSlider = std::make_unique<quorvia::FilmStripKnob> (knobStrip, processor->level);
    configurePedalKnob (*distLevelSlider, "distLevelSlider");
    distToneLowSlider = std::make_unique<quorvia::FilmStripKnob> (knobStrip, processor->toneLow);
    configurePedalKnob (*distToneLowSlider, "distToneLowSlider");
    distToneHiSlider = std::make_unique<quorvia::FilmStripKnob> (knobStrip, processor->toneHigh);
    configurePedalKnob (*distToneHiSlider, "distToneHiSlider");

    for (auto* knob : { distLevelSlider.get(), distToneLowSlider.get(), distToneHiSlider.get() })
    {
        knob->contextMenuEnabled = true;
        filmStripKnobs.add (knob);
    }

    distDriveSlider = std::make_unique<quorvia::KT_DriveKnob> (knobStrip, processor->dist);
    configurePedalKnob (*distDriveSlider, "distDriveSlider");
    distDriveSlider->menuEnabled = true;

    // The knob takes the bypass state over from the parameter once; from then on it decides the parameter.
    distDriveSlider->bypassDistortion = processor->bypassDistortion->getValue() != 0.0f;
}

void KT_Ferrox_Window::configurePedalKnob (quorvia::FilmStripSlider& knob, const juce::String& name)
{
    auto* parameter = knob.getBoundParameter();

    knob.setName (name);
    knob.setTitle (parameter->getName (100));
    knob.setSliderStyle (juce::Slider::RotaryVerticalDrag);
    knob.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    knob.setLookAndFeel (windowLookAndFeel.get());
    addAndMakeVisible (knob);
    knob.setUpValueBubble (this);
    knob.addListener (this);
    knob.setRange (0.0, 1.0, 0.0);
    knob.setDoubleClickReturnValue (true, parameter->getDefaultValue(), juce::ModifierKeys::altModifier);
    knob.setAlpha (1.0f);
}

void KT_Ferrox_Window::addFootswitchAndLed()
{
    const auto ledStrip = loadImage (FerroxBinaryData::Led_png, FerroxBinaryData::Led_pngSize);

    powerLed = std::make_unique<KT_Animation> (ledStrip, 2, false);
    powerLed->setSliderStyle (juce::Slider::RotaryVerticalDrag);
    powerLed->setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    powerLed->setRange (0.0, 1.0, 0.0);
    powerLed->setAlpha (1.0f);
    powerLed->addKeyListener (powerLed.get());
    powerLed->setWantsKeyboardFocus (true);
    // The footswitch already tells whether the pedal is on; the LED is decoration for assistive technology.
    powerLed->setAccessible (false);
    addAndMakeVisible (powerLed.get());
    animations.add (powerLed.get());

    const auto switchUp = loadImage (FerroxBinaryData::FootswitchUp_png, FerroxBinaryData::FootswitchUp_pngSize);
    const auto switchDown = loadImage (FerroxBinaryData::FootswitchDown_png, FerroxBinaryData::FootswitchDown_pngSize);
    const auto clear = juce::Colour (0x00000000);

    footswitch = std::make_unique<quorvia::KT_ImageButton>();
    footswitch->setImages (true, true, true, switchUp, 1.0f, clear, juce::Image(), 1.0f, clear, switchDown, 1.0f,
                           clear, 0.0f);
    footswitch->setClickingTogglesState (false);
    footswitch->setTitle (processor->power->getName (100));
    footswitch->addListener (this);
    footswitch->addKeyListener (footswitch.get());
    footswitch->setWantsKeyboardFocus (true);
    addAndMakeVisible (footswitch.get());
    imageButtons.add (footswitch.get());
}

std::unique_ptr<quorvia::KT_ColorKnob> KT_Ferrox_Window::makeColorKnob (KT_NewFloatParameter* parameter)
{
    // A dimmed, slightly transparent light disc carries a dot in full light.
    const auto dim = [] (juce::uint8 channel) { return static_cast<juce::uint8> (static_cast<float> (channel) * (1.0f / 1.4f)); };
    const auto background = juce::Colour (dim (windowLightColour.getRed()), dim (windowLightColour.getGreen()),
                                          dim (windowLightColour.getBlue()), static_cast<juce::uint8> (0xcc));

    auto knob = std::make_unique<quorvia::KT_ColorKnob> (background, windowLightColour, parameter);
    knob->setTitle (parameter->getName (100));
    knob->addListener (this);
    knob->setRange (0.0, 1.0, 0.0);
    knob->setDoubleClickReturnValue (true, parameter->getDefaultValue());
    addAndMakeVisible (knob.get());
    return knob;
}

void KT_Ferrox_Window::addBottomRow()
{
    for (auto* caption : { &inputLabel, &outputLabel, &mixLabel, &gateLabel, &typeLabel })
    {
        caption->setJustificationType (juce::Justification::centred);
        caption->setColour (juce::Label::textColourId, windowLightColour);
    }

    addAndMakeVisible (inputLabel);
    inputGainKnob = makeColorKnob (processor->inputGainParameter);
    addAndMakeVisible (outputLabel);
    outputGainKnob = makeColorKnob (processor->outputGainParameter);
    addAndMakeVisible (mixLabel);
    mixKnob = makeColorKnob (processor->mix);
    addAndMakeVisible (gateLabel);
    gateKnob = makeColorKnob (processor->noiseGate);
    addAndMakeVisible (typeLabel);

    configureSelector (circuitMenu, "circuitMenu");
    circuitMenu.setColour (juce::ComboBox::outlineColourId, windowLightColour);
    circuitMenu.setTitle (processor->circuitType->getName (100));

    for (const auto& item : circuitMenuItems)
        circuitMenu.addItem (item.name, item.circuitIndex + 1);

    circuitMenu.setSelectedId (processor->getSelectedCircuitType() + 1, juce::dontSendNotification);
}

void KT_Ferrox_Window::setUpFocusOrder()
{
    // Keyboard focus follows the way the pedal reads: the top bar from left to right (the news bell last), the four
    // pedal knobs, the footswitch, then the bottom row from left to right.
    setFocusContainerType (juce::Component::FocusContainerType::keyboardFocusContainer);

    juce::Component* order[] = {
        &logoMenu, hqButton.get(), randButton.get(), resetButton.get(), prevButton.get(), &presetMenu,
        nextButton.get(), saveButton.get(), delButton.get(), newsFeed.get(), distLevelSlider.get(),
        distToneLowSlider.get(), distToneHiSlider.get(), distDriveSlider.get(), footswitch.get(), &circuitMenu,
        gateKnob.get(), inputGainKnob.get(), outputGainKnob.get(), mixKnob.get(), powerLed.get(),
    };

    int position = 1;

    for (auto* component : order)
    {
        component->setExplicitFocusOrder (position++);
        component->setWantsKeyboardFocus (true);
    }
}

//==============================================================================
void KT_Ferrox_Window::paint (juce::Graphics& g)
{
    if (backgroundImage.isValid() && ! g.getClipBounds().isEmpty())
        g.drawImageAt (backgroundImage, 0, 0);
}

void KT_Ferrox_Window::resized()
{
    aboutBox.setBounds (0, 0, designWidth, designHeight);

    if (logoDrawable != nullptr)
    {
        const auto logoArea = logoDrawable->getDrawableBounds();
        logoDrawable->setTransformToFit ({ 20.0f, 20.0f, 0.24f * logoArea.getWidth(), 0.24f * logoArea.getHeight() },
                                         juce::RectanglePlacement::centred);
    }

    logoMenu.setBounds (20, 20, 206, 58);

    // The preset bar: the menu in the middle, browsing buttons around it, the square buttons as high as the menu.
    presetMenu.setBounds (designWidth / 2 - 225, 12, 450, 54);
    const auto square = presetMenu.getHeight();
    prevButton->setBounds (presetMenu.getX() - square, 12, square, square);
    nextButton->setBounds (presetMenu.getRight(), 12, square, square);
    saveButton->setBounds (nextButton->getRight(), 12, square, square);
    delButton->setBounds (saveButton->getRight(), 12, square, square);
    resetButton->setBounds (prevButton->getX() - square, 12, square, square);
    randButton->setBounds (resetButton->getX() - square, 12, square, square);

    prevButton->setButtonFont (makeFont (iconTypeface(), 36.0f));
    nextButton->setButtonFont (makeFont (iconTypeface(), 36.0f));
    saveButton->setButtonFont (makeFont (iconTypeface(), 28.0f));
    delButton->setButtonFont (makeFont (iconTypeface(), 28.0f));
    randButton->setButtonFont (makeFont (iconTypeface(), 24.0f));
    resetButton->setButtonFont (makeFont (iconTypeface(), 24.0f));

    hqButton->setBounds (randButton->getX() - square, 10, square, square);
    newsFeed->setBounds (delButton->getRight() - 20, 0, 80, 80);
    hqButton->setButtonFont (makeFont (boldTypeface(), 24.0f));

    pluginVersion.setBounds (designWidth / 2 - 248, 12 + 38, 496, 54);
    pluginVersion.setFont (makeFont (regularTypeface(), 20.0f));
    pluginVersion.setJustificationType (juce::Justification::centred);

    pedalImageView.setImage (pedalImage, 1.0f);
    pedalImageView.setSize (pedalImage.getWidth(), pedalImage.getHeight());
    pedalImageView.setCentrePosition (designWidth / 2, designHeight / 2);

    distLevelSlider->setBounds (492, 214, 100, 101);
    distToneLowSlider->setBounds (598, 214, 100, 101);
    distToneHiSlider->setBounds (702, 214, 100, 101);
    distDriveSlider->setBounds (804, 214, 100, 101);

    powerLed->setBounds (684, 156, 31, 31);
    footswitch->setBounds (450, 412, 501, 570);

    // The bottom row hangs off the IN caption: OUT and MIX to its right, GATE and TYPE to its left.
    const auto captionFont = makeFont (regularTypeface(), 24.0f).withExtraKerningFactor (0.1f);

    for (auto* caption : { &inputLabel, &outputLabel, &mixLabel, &gateLabel, &typeLabel })
        caption->setFont (captionFont);

    inputLabel.setBounds (designWidth / 2 - 56, 996, captionWidth, captionHeight);
    outputLabel.setBounds (inputLabel.getRight(), inputLabel.getY(), captionWidth, captionHeight);
    mixLabel.setBounds (outputLabel.getRight(), outputLabel.getY(), captionWidth, captionHeight);
    gateLabel.setBounds (inputLabel.getX() - captionWidth, inputLabel.getY(), captionWidth, captionHeight);
    typeLabel.setBounds (gateLabel.getX() - captionWidth, inputLabel.getY(), captionWidth, captionHeight);

    // Each small knob is centred under its caption; the circuit menu likewise under TYPE.
    const auto rowY = inputLabel.getY() + captionHeight + 6;
    const auto centredUnder = [] (const juce::Label& caption, int halfWidth) { return caption.getX() + 55 - 1 - halfWidth; };

    inputGainKnob->setBounds (centredUnder (inputLabel, 17), rowY, colorKnobSize, colorKnobSize);
    outputGainKnob->setBounds (centredUnder (outputLabel, 17), rowY, colorKnobSize, colorKnobSize);
    mixKnob->setBounds (centredUnder (mixLabel, 17), outputLabel.getY() + captionHeight + 6, colorKnobSize, colorKnobSize);
    gateKnob->setBounds (centredUnder (gateLabel, 17), rowY, colorKnobSize, colorKnobSize);
    circuitMenu.setBounds (centredUnder (typeLabel, 60), rowY, 120, 34);
}

//==============================================================================
KT_NewFloatParameter* KT_Ferrox_Window::getParameterForSlider (const juce::Slider* slider) const
{
    const std::pair<const juce::Slider*, KT_NewFloatParameter*> bindings[] = {
        { distLevelSlider.get(), processor->level },
        { distToneLowSlider.get(), processor->toneLow },
        { distToneHiSlider.get(), processor->toneHigh },
        { distDriveSlider.get(), processor->dist },
        { inputGainKnob.get(), processor->inputGainParameter },
        { outputGainKnob.get(), processor->outputGainParameter },
        { mixKnob.get(), processor->mix },
        { gateKnob.get(), processor->noiseGate },
    };

    for (const auto& [boundSlider, parameter] : bindings)
        if (boundSlider == slider)
            return parameter;

    return nullptr;
}

void KT_Ferrox_Window::sliderValueChanged (juce::Slider* slider)
{
    if (auto* parameter = getParameterForSlider (slider))
    {
        parameter->setValueNotifyingHost (static_cast<float> (slider->getValue()));

        if (auto* colorKnob = dynamic_cast<quorvia::KT_ColorKnob*> (slider))
            colorKnob->showValueForAWhile();
    }
}

void KT_Ferrox_Window::sliderDragStarted (juce::Slider* slider)
{
    if (auto* parameter = getParameterForSlider (slider))
        parameter->beginChangeGesture();

    if (auto* colorKnob = dynamic_cast<quorvia::KT_ColorKnob*> (slider))
        colorKnob->showValueForAWhile();

    markPresetModified();
}

void KT_Ferrox_Window::sliderDragEnded (juce::Slider* slider)
{
    if (auto* parameter = getParameterForSlider (slider))
        parameter->endChangeGesture();
}

void KT_Ferrox_Window::comboBoxChanged (juce::ComboBox* box)
{
    if (box == &circuitMenu)
    {
        auto* parameter = processor->circuitType;
        parameter->beginChangeGesture();
        parameter->setDenormalisedValueNotifyingHost (static_cast<float> (circuitMenu.getSelectedId() - 1));
        parameter->endChangeGesture();
        markPresetModified();
        repaint();
    }
    else if (box == &presetMenu)
    {
        presetBoxChanged();
    }
    else if (box == &logoMenu)
    {
        performLogoMenuAction (logoMenu.getSelectedId());

        // The logo menu only ever offers actions; it never shows a chosen item, and the same item chosen again
        // acts again.
        logoMenu.setSelectedId (0, juce::sendNotificationAsync);
    }
}

void KT_Ferrox_Window::buttonClicked (juce::Button* button)
{
    if (button == prevButton.get())
    {
        selectPreviousPreset();
    }
    else if (button == nextButton.get())
    {
        selectNextPreset();
    }
    else if (button == saveButton.get())
    {
        savePreset();
    }
    else if (button == delButton.get())
    {
        deletePreset (juce::File::isAbsolutePath (presetMenu.getPresetPath (presetMenu.currentIndex))
                          ? juce::File (presetMenu.getPresetPath (presetMenu.currentIndex))
                          : juce::File());
    }
    else if (button == resetButton.get())
    {
        revertPreset();
    }
    else if (button == randButton.get())
    {
        randomiseParameters();
    }
    else if (button == hqButton.get())
    {
        processor->hq->setValueNotifyingHost (hqButton->getToggleState() ? 1.0f : 0.0f);
    }
    else if (button == footswitch.get())
    {
        auto* power = processor->power;
        power->setValueNotifyingHost (power->getValue() == 0.0f ? 1.0f : 0.0f);
    }
}

void KT_Ferrox_Window::randomiseParameters()
{
    for (auto* parameter : processor->getParameters())
    {
        // One number per parameter, drawn before any skip, so that locking one parameter leaves the values the
        // others get from the same generator state unchanged.
        const auto value = randomiser.nextFloat();
        const auto index = parameter->getParameterIndex();
        auto* ourParameter = dynamic_cast<KT_FloatParameterBase*> (parameter);

        if (processor->parameterLocks[(size_t) index].load() || ourParameter == nullptr || ! ourParameter->isRandomisable)
            continue;

        parameter->setValueNotifyingHost (value);
    }

    markPresetModified();
}

void KT_Ferrox_Window::markPresetModified()
{
    if (processor->settings != nullptr)
        processor->settings->presetModified = true;

    presetMenu.setPresetModified (true);
}

void KT_Ferrox_Window::setDialogs (std::unique_ptr<quorvia::KT_NativeDialogs> newDialogs)
{
    jassert (newDialogs != nullptr);
    dialogs = std::move (newDialogs);
    settingsWindow.settingsContent.setDialogs (dialogs.get());
}
