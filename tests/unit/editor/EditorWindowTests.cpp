// The editor window: opening size, size limits and shape, the canvas scale, the control table, fonts by name,
// selectors that ignore the keyboard, and what assistive technology is told about each control.

#include "editor/lookandfeel/EmbeddedTypefaces.h"
#include "unit/editor/EditorTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

using EditorTestSupport::OpenEditor;

TEST (EditorWindow, OpensAtTheProcessorsSizeUnlessTheSettingsKeepOne)
{
    // Declared before the processor, so it is destroyed after it and the settings file the editor
    // writes on closing still lands in the temporary home.
    StateTestSupport::TemporaryHome home;
    FerroxAudioProcessor processor;

    processor.newCurrentWidth = 1050;
    processor.newCurrentHeight = 810;
    {
        // Each editor lives in its own scope so that its destructor, which stores the size, has
        // run before the next one is built or the settings are checked.
        FerroxAudioProcessorEditor editor (processor);
        EXPECT_EQ (editor.getWidth(), 1050);
        EXPECT_EQ (editor.getHeight(), 810);
    }

    // Once guiSizeSaved is set, the saved 466 x 360 wins over the 1050 x 810 the processor still
    // holds.
    processor.settings->guiSizeSaved = true;
    processor.settings->savedWidth = 466;
    processor.settings->savedHeight = 360;
    {
        FerroxAudioProcessorEditor editor (processor);
        EXPECT_EQ (editor.getWidth(), 466);
        EXPECT_EQ (editor.getHeight(), 360);
        // The size at closing, not the opening one, is what must be stored: 700 x 540 is expected
        // afterwards.
        editor.setSize (700, 540);
    }

    // Closing stores the last size in the settings and their file.
    EXPECT_EQ (processor.settings->savedWidth, 700);
    EXPECT_EQ (processor.settings->savedHeight, 540);
    // Reads the file back, so the size must have been written to disk and not only kept in the
    // settings object.
    EXPECT_TRUE (processor.settings->getSettingsFile().loadFileAsString().contains ("700"));
}

TEST (EditorWindow, SizeStaysWithinLimitsAndKeepsTheShape)
{
    OpenEditor open;
    auto& constrainer = open.editor->getSizeConstrainer();

    struct Case { int width, height, expectedWidth, expectedHeight; };

    // Too big clamps to the 1050 x 810 maximum, which already has the 700 : 540 shape (1050 / 810
    // = 700 / 540). Within the limits, 720 high gives 720 × 700 / 540 = 933.3, so 933 is kept as
    // asked.
    const Case cases[] = {
        { 2000, 1600, 1050, 810 },   // too big
        { 100, 80, 467, 360 },       // too small: 360 high at 700 : 540 rounds to 467 wide
        { 933, 720, 933, 720 },      // within the limits at 700 : 540
    };

    for (const auto& c : cases)
    {
        auto bounds = juce::Rectangle<int> (0, 0, c.width, c.height);
        // The four flags say the bottom and right edges move while the top-left stays, as in a
        // corner drag; the empty limits rectangle applies no screen bounds.
        constrainer.checkBounds (bounds, open.editor->getBounds(), {}, false, false, true, true);
        EXPECT_EQ (bounds.getWidth(), c.expectedWidth) << c.width << " x " << c.height;
        EXPECT_EQ (bounds.getHeight(), c.expectedHeight) << c.width << " x " << c.height;
    }

    // 700.0f / 540.0f is divided in float before the cast, so the expected value carries float
    // rounding; a double division would differ by far more than EXPECT_DOUBLE_EQ allows.
    EXPECT_DOUBLE_EQ (constrainer.getFixedAspectRatio(), static_cast<double> (700.0f / 540.0f));

    // A drag of the corner past the limits ends at the largest allowed size, with the shape kept.
    constrainer.setBoundsForComponent (open.editor.get(), { 0, 0, 1300, 900 }, false, false, true, true);
    // 1300 x 900 is past both maxima, and the result is the 1050 x 810 limit rather than a
    // stretched shape.
    EXPECT_EQ (open.editor->getWidth(), 1050);
    EXPECT_EQ (open.editor->getHeight(), 810);
}

TEST (EditorWindow, CanvasIsScaledByWidthAndCornerRestoresTheDefaultSize)
{
    OpenEditor open;
    auto& corner = open.editor->getResizeCorner();

    open.editor->setSize (1050, 810);
    // The canvas keeps its 1400 x 1080 design size and is scaled by width: 1050 / 1400 = 0.75, and
    // 1080 × 0.75 = 810 fills the editor height exactly.
    EXPECT_EQ (open.canvas().getBounds(), juce::Rectangle<int> (0, 0, 1400, 1080));
    EXPECT_TRUE (open.canvas().getTransform() == juce::AffineTransform::scale (0.75f));
    // The corner is 20 x 20 in editor pixels at the bottom right: 1050 − 20 = 1030 and 810 − 20 =
    // 790.
    EXPECT_EQ (corner.getBounds(), juce::Rectangle<int> (1030, 790, 20, 20));
    EXPECT_EQ (open.processor->newCurrentWidth, 1050);
    EXPECT_EQ (open.processor->newCurrentHeight, 810);

    // The level knob sits at the same place on the art whatever the size.
    const auto knobOnScreen = open.editor->getLocalArea (open.canvas().distLevelSlider.get(),
                                                         open.canvas().distLevelSlider->getLocalBounds().toFloat());
    // The knob's canvas bounds (492, 214, 100, 101) times 0.75 give 369, 160.5, 75 and 75.75.
    EXPECT_EQ (knobOnScreen, juce::Rectangle<float> (369.0f, 160.5f, 75.0f, 75.75f));

    // The corner is invisible until the mouse enters it.
    EXPECT_FLOAT_EQ (corner.getAlpha(), 0.0f);
    corner.mouseEnter (EditorTestSupport::mouseAt (corner, {}));
    EXPECT_FLOAT_EQ (corner.getAlpha(), 1.0f);
    // No modifiers and a click count of 2 make a double-click; it also resets the processor's
    // newCurrentWidth, which the next editor opens at.
    corner.mouseDoubleClick (EditorTestSupport::mouseAt (corner, {}, {}, 2));
    EXPECT_EQ (open.editor->getWidth(), 700);
    EXPECT_EQ (open.editor->getHeight(), 540);
    EXPECT_EQ (open.processor->newCurrentWidth, 700);
}

TEST (EditorWindow, ControlsSitWhereTheArtExpectsThem)
{
    OpenEditor open;
    auto& c = open.canvas();

    struct Placement { juce::Component* control; const char* name; juce::Rectangle<int> bounds; };

    // Bounds are in canvas units of the 1400 x 1080 design, whatever the editor's size.
    const Placement placements[] = {
        { &c.logoMenu,                  "logoMenu",          { 20, 20, 206, 58 } },
        { &c.presetMenu,                "presetMenu",        { 475, 12, 450, 54 } },
        { c.prevButton.get(),           "prevButton",        { 421, 12, 54, 54 } },
        { c.nextButton.get(),           "nextButton",        { 925, 12, 54, 54 } },
        { c.saveButton.get(),           "saveButton",        { 979, 12, 54, 54 } },
        { c.delButton.get(),            "delButton",         { 1033, 12, 54, 54 } },
        { c.resetButton.get(),          "resetButton",       { 367, 12, 54, 54 } },
        { c.randButton.get(),           "randButton",        { 313, 12, 54, 54 } },
        { c.hqButton.get(),             "hqButton",          { 259, 10, 54, 54 } },
        { &c.pluginVersion,             "pluginVersion",     { 452, 50, 496, 54 } },
        { &c.pedalImageView,            "Plugin BG",         { 453, 101, 495, 879 } },
        { c.distLevelSlider.get(),      "distLevelSlider",   { 492, 214, 100, 101 } },
        { c.distToneLowSlider.get(),    "distToneLowSlider", { 598, 214, 100, 101 } },
        { c.distToneHiSlider.get(),     "distToneHiSlider",  { 702, 214, 100, 101 } },
        { c.distDriveSlider.get(),      "distDriveSlider",   { 804, 214, 100, 101 } },
        { c.powerLed.get(),             "",                  { 684, 156, 31, 31 } },
        { c.footswitch.get(),           "",                  { 450, 412, 501, 570 } },
        { &c.typeLabel,                 "",                  { 424, 996, 110, 24 } },
        { &c.gateLabel,                 "",                  { 534, 996, 110, 24 } },
        { &c.inputLabel,                "",                  { 644, 996, 110, 24 } },
        { &c.outputLabel,               "",                  { 754, 996, 110, 24 } },
        { &c.mixLabel,                  "",                  { 864, 996, 110, 24 } },
        { &c.circuitMenu,               "circuitMenu",       { 418, 1026, 120, 34 } },
        { c.gateKnob.get(),             "",                  { 571, 1026, 34, 34 } },
        { c.inputGainKnob.get(),        "",                  { 681, 1026, 34, 34 } },
        { c.outputGainKnob.get(),       "",                  { 791, 1026, 34, 34 } },
        { c.mixKnob.get(),              "",                  { 901, 1026, 34, 34 } },
        { &c.aboutBox,                  "",                  { 0, 0, 1400, 1080 } },
    };

    for (const auto& p : placements)
    {
        // Names are checked as well because the look and feel picks fonts and text areas by
        // component name, as the font test below shows.
        EXPECT_EQ (p.control->getName(), p.name);
        EXPECT_EQ (p.control->getBounds(), p.bounds) << p.name << " " << p.control->getTitle();
        // Each control must be a direct child of the canvas, so its bounds are canvas units and
        // not relative to some panel.
        EXPECT_EQ (p.control->getParentComponent(), &c) << p.name;
    }

    // The overlay lies above every control; only the floating value bubbles are kept above it.
    EXPECT_FALSE (c.aboutBox.isVisible());

    // Every child after the overlay must be a value bubble; any other control placed there would
    // sit above the about box.
    for (int i = c.getIndexOfChildComponent (&c.aboutBox) + 1; i < c.getNumChildComponents(); ++i)
        EXPECT_NE (dynamic_cast<quorvia::KnobValueBubble*> (c.getChildComponent (i)), nullptr) << i;

    // powerLed is a slider bound to no parameter, so its lookup must give nullptr.
    const std::pair<juce::Slider*, KT_NewFloatParameter*> bindings[] = {
        { c.distLevelSlider.get(), open.processor->level },      { c.distToneLowSlider.get(), open.processor->toneLow },
        { c.distToneHiSlider.get(), open.processor->toneHigh },  { c.distDriveSlider.get(), open.processor->dist },
        { c.inputGainKnob.get(), open.processor->inputGainParameter },
        { c.outputGainKnob.get(), open.processor->outputGainParameter },
        { c.mixKnob.get(), open.processor->mix },                { c.gateKnob.get(), open.processor->noiseGate },
        { c.powerLed.get(), nullptr },
    };

    for (const auto& [slider, parameter] : bindings)
        EXPECT_EQ (c.getParameterForSlider (slider), parameter) << slider->getName();

    // Array equality compares order too, and the drive knob is expected outside the film-strip
    // list.
    EXPECT_EQ (c.filmStripKnobs, (juce::Array<quorvia::FilmStripKnob*> { c.distLevelSlider.get(), c.distToneLowSlider.get(), c.distToneHiSlider.get() }));

    // Items follow alphabetical order after "Default" while the ids do not; text and id are
    // checked at the same index, so moving an id to another item fails.
    const juce::StringArray circuitItems { "Default", "808 Mod", "Filth", "FX 56", "MIJ Japan", "SMM-1", "SWEDE!", "Tarvex", "Zed" };
    const int circuitIds[] = { 1, 3, 9, 8, 2, 7, 4, 5, 6 };

    ASSERT_EQ (c.circuitMenu.getNumItems(), circuitItems.size());

    for (int i = 0; i < circuitItems.size(); ++i)
    {
        EXPECT_EQ (c.circuitMenu.getItemText (i), circuitItems[i]);
        EXPECT_EQ (c.circuitMenu.getItemId (i), circuitIds[i]);
    }
}

TEST (EditorWindow, LabelsAndSelectorsPickTheirFontByName)
{
    pluginLookAndFeel look;

    // Each case builds a plain label with the given name and asks the look and feel for its font.
    struct Case { const char* name; juce::Typeface::Ptr face; float height; };

    // "" and "PluginVersion" fall to the bold 24 default: the lookup is case-sensitive, so
    // "PluginVersion" does not match "pluginVersion".
    const Case cases[] = {
        { "presetMenu", regularTypeface(), 28.0f },      { "pluginVersion", regularTypeface(), 18.0f },
        { "circuitMenu", boldTypeface(), 20.0f },        { "about_title", boldTypeface(), 24.0f },
        { "about_contentBox", regularTypeface(), 20.0f }, { "about_versionLabel", regularTypeface(), 20.0f },
        { "about_footerLabel", regularTypeface(), 20.0f }, { "", boldTypeface(), 24.0f },
        { "PluginVersion", boldTypeface(), 24.0f },
    };

    for (const auto& c : cases)
    {
        juce::Label label (c.name);
        const auto font = look.getLabelFont (label);
        EXPECT_EQ (font.getTypefaceName(), c.face->getName()) << c.name;
        EXPECT_EQ (font.getTypefaceStyle(), c.face->getStyle()) << c.name;
        EXPECT_FLOAT_EQ (font.getHeight(), c.height) << c.name;
    }

    EXPECT_EQ (regularTypeface()->getName(), "PT Sans");
    EXPECT_EQ (boldTypeface()->getStyle(), "Bold");
    // The same typeface pointer comes back on each call.
    EXPECT_EQ (regularTypeface().get(), regularTypeface().get()) << "faces are built once per process";

    // The logo menu's text keeps clear of the logo's end; other boxes use their whole width.
    for (const auto& [name, expected] : { std::pair { "logoMenu", juce::Rectangle<int> (1, 1, 163, 56) },
                                          std::pair { "circuitMenu", juce::Rectangle<int> (1, 0, 205, 57) } })
    {
        // The box takes the logo menu's 206 x 58 size; for "logoMenu" the text area stops at 163
        // wide, while "circuitMenu" gets 205 wide from x 1.
        juce::ComboBox box (name);
        box.setSize (206, 58);
        juce::Label text;
        look.positionComboBoxText (box, text);
        EXPECT_EQ (text.getBounds(), expected) << name;
    }
}

TEST (EditorWindow, SelectorsLetKeysPassWithoutChangingTheSelection)
{
    OpenEditor open;
    auto& c = open.canvas();
    // A non-zero selection is set without notification, so the check below can see whether a key
    // changed it.
    c.circuitMenu.setSelectedId (3, juce::dontSendNotification);

    for (auto* box : std::initializer_list<juce::ComboBox*> { &c.circuitMenu, &c.presetMenu, &c.logoMenu })
    {
        const auto selected = box->getSelectedId();

        for (const auto& key : { juce::KeyPress (juce::KeyPress::downKey), juce::KeyPress (juce::KeyPress::upKey),
                                 juce::KeyPress (juce::KeyPress::returnKey) })
        {
            // Returning false means the key is not consumed and goes on to the parent components.
            EXPECT_FALSE (box->keyPressed (key)) << box->getName();
            EXPECT_EQ (box->getSelectedId(), selected) << box->getName();
            EXPECT_FALSE (box->isPopupActive()) << box->getName();
        }
    }
}

TEST (EditorWindow, EveryControlTellsAssistiveTechnologyWhatItIsAndItsValue)
{
    OpenEditor open;
    auto& c = open.canvas();
    open.processor->level->setValueNotifyingHost (0.25f);
    open.processor->inputGainParameter->setValueNotifyingHost (0.75f);
    // Pushes the parameter values into the controls before their accessible values are read.
    c.refreshFromProcessor();

    const std::pair<juce::Component*, const char*> titles[] = {
        { c.distLevelSlider.get(), "Level" },     { c.distToneLowSlider.get(), "Tone Low" },
        { c.distToneHiSlider.get(), "Tone Hi" },  { c.distDriveSlider.get(), "Dist" },
        { c.gateKnob.get(), "Noise Gate" },       { c.inputGainKnob.get(), "Input Gain" },
        { c.outputGainKnob.get(), "Output Gain" }, { c.mixKnob.get(), "Mix" },
        { &c.circuitMenu, "Circuit Type" },       { c.hqButton.get(), "HQ" },
        { c.footswitch.get(), "Power" },          { c.prevButton.get(), "Previous preset" },
        { c.nextButton.get(), "Next preset" },    { c.saveButton.get(), "Save preset" },
        { c.delButton.get(), "Delete preset" },   { c.randButton.get(), "Randomise parameters" },
        { c.resetButton.get(), "Reload preset" }, { &c.presetMenu, "Preset" },
    };

    for (const auto& [control, title] : titles)
    {
        auto* handler = control->getAccessibilityHandler();
        ASSERT_NE (handler, nullptr) << title;
        EXPECT_EQ (handler->getTitle(), title);
    }

    // Id 5 is "Tarvex" in the circuit table, at index 7 of circuitIds.
    c.circuitMenu.setSelectedId (5, juce::dontSendNotification);

    const auto valueText = [] (juce::Component& control)
    {
        auto* value = control.getAccessibilityHandler()->getValueInterface();
        return value != nullptr ? value->getCurrentValueAsString() : juce::String ("<no value>");
    };

    EXPECT_EQ (valueText (*c.distLevelSlider), "25.0 %");
    EXPECT_EQ (valueText (*c.inputGainKnob), "12.0 dB");
    EXPECT_EQ (valueText (c.circuitMenu), "Tarvex");
    // The footswitch reports its state as a description rather than through a value interface.
    EXPECT_EQ (c.footswitch->getAccessibilityHandler()->getDescription(), "On");

    // Tab order follows the pedal: top bar, the four knobs, the footswitch, the bottom row.
    auto traverser = c.createKeyboardFocusTraverser();
    // The components come back in the order Tab visits them; positionOf gives −1 for one left out,
    // as pluginVersion must be.
    const auto order = traverser->getAllComponents (&c);
    const auto positionOf = [&order] (juce::Component* control)
    {
        const auto found = std::find (order.begin(), order.end(), control);
        return found == order.end() ? -1 : static_cast<int> (found - order.begin());
    };

    // Each check compares neighbours, and together the chain fixes the whole order from the top
    // bar down to the bottom row.
    EXPECT_LT (positionOf (c.hqButton.get()), positionOf (&c.presetMenu));
    EXPECT_LT (positionOf (&c.presetMenu), positionOf (c.newsFeed.get()));
    EXPECT_LT (positionOf (c.newsFeed.get()), positionOf (c.distLevelSlider.get()));
    EXPECT_LT (positionOf (c.distLevelSlider.get()), positionOf (c.distDriveSlider.get()));
    EXPECT_LT (positionOf (c.distDriveSlider.get()), positionOf (c.footswitch.get()));
    EXPECT_LT (positionOf (c.footswitch.get()), positionOf (&c.circuitMenu));
    EXPECT_LT (positionOf (&c.circuitMenu), positionOf (c.mixKnob.get()));
    EXPECT_EQ (positionOf (&c.pluginVersion), -1);
}
