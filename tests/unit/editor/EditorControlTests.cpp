// Working the pedal's controls as a user does (mouse events on the controls) and as a host does (parameter
// changes picked up by the refresh).

#include "unit/editor/EditorTestSupport.h"

#include <gtest/gtest.h>

using EditorTestSupport::centreOf;
using EditorTestSupport::GestureCounter;
using EditorTestSupport::mouseAt;
using EditorTestSupport::OpenEditor;
using EditorTestSupport::runUntil;

namespace
{
    const auto leftButton = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
}

TEST (EditorControls, DraggingAKnobSetsItsParameterInOneGesture)
{
    OpenEditor open;
    auto& knob = *open.canvas().distToneLowSlider;
    auto* parameter = open.processor->toneLow;
    parameter->setValueNotifyingHost (0.5f);
    open.canvas().refreshFromProcessor();
    open.processor->settings->presetModified = false;

    GestureCounter gestures (*open.processor);
    const auto start = centreOf (knob);

    knob.mouseDown (mouseAt (knob, start, leftButton, 1, start));

    // Upwards turns the knob up; 250 units of travel cover the whole range.
    for (const auto dy : { -10.0f, -30.0f, -50.0f })
        knob.mouseDrag (mouseAt (knob, start.translated (0.0f, dy), leftButton, 1, start));

    knob.mouseUp (mouseAt (knob, start.translated (0.0f, -50.0f), {}, 1, start));

    EXPECT_NEAR (parameter->getValue(), 0.7f, 1.0e-4f);
    EXPECT_EQ (gestures.begins[parameter->getParameterIndex()], 1);
    EXPECT_EQ (gestures.ends[parameter->getParameterIndex()], 1);
    EXPECT_EQ (gestures.begins.size(), 1u) << "no other parameter is touched";
    EXPECT_TRUE (open.processor->settings->presetModified);
}

TEST (EditorControls, DoubleClickAndAltClickReturnAKnobToItsDefault)
{
    OpenEditor open;
    auto& c = open.canvas();

    for (auto* knob : std::initializer_list<juce::Slider*> { c.distLevelSlider.get(), c.distDriveSlider.get(), c.mixKnob.get() })
    {
        auto* parameter = c.getParameterForSlider (knob);

        for (const bool altClick : { false, true })
        {
            parameter->setValueNotifyingHost (0.123f);
            c.refreshFromProcessor();
            GestureCounter gestures (*open.processor);

            if (altClick)
                knob->mouseDown (mouseAt (*knob, centreOf (*knob), leftButton.withFlags (juce::ModifierKeys::altModifier)));
            else
                knob->mouseDoubleClick (mouseAt (*knob, centreOf (*knob), leftButton, 2));

            EXPECT_FLOAT_EQ (parameter->getValue(), parameter->getDefaultValue()) << knob->getTitle() << " alt " << altClick;
            EXPECT_EQ (gestures.begins[parameter->getParameterIndex()], 1) << knob->getTitle();
            EXPECT_EQ (gestures.ends[parameter->getParameterIndex()], 1) << knob->getTitle();
        }

        // Shift + double-click never resets.
        parameter->setValueNotifyingHost (0.123f);
        c.refreshFromProcessor();
        knob->mouseDoubleClick (mouseAt (*knob, centreOf (*knob), leftButton.withFlags (juce::ModifierKeys::shiftModifier), 2));
        EXPECT_FLOAT_EQ (parameter->getValue(), 0.123f) << knob->getTitle();
    }

    // On the drive knob it opens the typed-entry box below it instead; leaving the knob closes it.
    auto& drive = *c.distDriveSlider;
    EXPECT_TRUE (drive.isTypedEntryOpen());
    EXPECT_EQ (drive.getTextBoxWidth(), 50);
    EXPECT_EQ (drive.getTextBoxHeight(), 20);
    drive.mouseExit (mouseAt (drive, { -5.0f, -5.0f }, {}));
    EXPECT_FALSE (drive.isTypedEntryOpen());
}

TEST (EditorControls, HostChangesReachTheControlsAtTheNextRefreshWithoutMarkingThePreset)
{
    OpenEditor open;
    auto& c = open.canvas();
    auto& p = *open.processor;
    p.settings->presetModified = false;

    p.level->setValueNotifyingHost (0.8f);
    p.toneHigh->setValueNotifyingHost (0.1f);
    p.inputGainParameter->setValueNotifyingHost (0.3f);
    p.power->setValueNotifyingHost (0.0f);

    EXPECT_NE (c.distLevelSlider->getValue(), 0.8f) << "nothing listens to the parameters";

    // The editor's own timer refreshes the controls.
    EXPECT_TRUE (runUntil ([&c] { return c.distLevelSlider->getValue() == 0.8f; }));

    EXPECT_FLOAT_EQ (static_cast<float> (c.distLevelSlider->getValue()), 0.8f);
    EXPECT_FLOAT_EQ (static_cast<float> (c.distToneHiSlider->getValue()), 0.1f);
    EXPECT_FLOAT_EQ (static_cast<float> (c.inputGainKnob->getValue()), 0.3f);
    EXPECT_EQ (c.powerLed->getFrameIndex(), 1) << "the LED goes dark with the pedal off";
    EXPECT_FALSE (p.settings->presetModified);
    EXPECT_FLOAT_EQ (p.level->getValue(), 0.8f) << "the refresh never writes back";

    p.power->setValueNotifyingHost (1.0f);
    c.refreshFromProcessor();
    EXPECT_EQ (c.powerLed->getFrameIndex(), 0);
}

TEST (EditorControls, CircuitMenuWritesTheTypeAndShowsTheHostsValueBeforeAnyBlock)
{
    OpenEditor open;
    auto& c = open.canvas();
    auto& p = *open.processor;
    GestureCounter gestures (p);

    c.circuitMenu.setSelectedId (9, juce::sendNotificationSync);   // "Filth", circuit 8
    EXPECT_FLOAT_EQ (p.circuitType->getDenormalisedValue(), 8.0f);
    EXPECT_EQ (gestures.begins[p.circuitType->getParameterIndex()], 1);
    EXPECT_EQ (gestures.ends[p.circuitType->getParameterIndex()], 1);
    EXPECT_TRUE (p.settings->presetModified);

    // The menu and the parameter's text show the host's value before any block has applied it (a host whose
    // transport is stopped restores or sets it and runs nothing), and still once a block has.
    juce::AudioBuffer<float> buffer (2, 64);
    juce::MidiBuffer midi;
    p.prepareToPlay (48000.0, 64);
    p.circuitType->setDenormalisedValueNotifyingHost (5.0f);
    c.refreshFromProcessor();
    EXPECT_EQ (c.circuitMenu.getSelectedId(), 6);
    EXPECT_EQ (p.circuitType->getText (p.circuitType->getValue(), 100), "Zed");

    p.circuitType->setDenormalisedValueNotifyingHost (3.0f);
    buffer.clear();
    p.processBlock (buffer, midi);
    c.refreshFromProcessor();
    EXPECT_EQ (c.circuitMenu.getSelectedId(), p.getActiveCircuitType() + 1);
    EXPECT_EQ (c.circuitMenu.getSelectedId(), 4);
    p.releaseResources();
}

TEST (EditorControls, BypassDistortionFollowsTheDriveKnobWhileAnEditorIsOpen)
{
    StateTestSupport::TemporaryHome home;
    FerroxAudioProcessor processor;
    auto* bypass = processor.bypassDistortion;

    {
        FerroxAudioProcessorEditor editor (processor);
        auto& c = editor.getCanvas();
        auto& drive = *c.distDriveSlider;
        EXPECT_FALSE (drive.bypassDistortion);

        drive.handleBypassMenuResult (1);
        c.refreshFromProcessor();
        EXPECT_FLOAT_EQ (bypass->getValue(), 1.0f);

        // A host or preset change that disagrees is undone at the next tick.
        bypass->setValueNotifyingHost (0.0f);
        c.refreshFromProcessor();
        EXPECT_FLOAT_EQ (bypass->getValue(), 1.0f);

        drive.handleBypassMenuResult (0);   // the menu dismissed
        c.refreshFromProcessor();
        EXPECT_FLOAT_EQ (bypass->getValue(), 1.0f);
    }

    // With no editor open a change stays, and the next editor's knob starts from it.
    bypass->setValueNotifyingHost (0.0f);
    FerroxAudioProcessorEditor editor (processor);
    EXPECT_FALSE (editor.getCanvas().distDriveSlider->bypassDistortion);
    editor.getCanvas().refreshFromProcessor();
    EXPECT_FLOAT_EQ (bypass->getValue(), 0.0f);
}

TEST (EditorControls, HqButtonShowsHqFromHalfWayAndSwitchesIt)
{
    OpenEditor open;
    auto& c = open.canvas();
    auto* hq = open.processor->hq;

    for (const auto& [value, on] : { std::pair { 0.0f, false }, { 0.49f, false }, { 0.5f, true }, { 1.0f, true } })
    {
        hq->setValueNotifyingHost (value);
        c.refreshFromProcessor();
        EXPECT_EQ (c.hqButton->getToggleState(), on) << value;
    }

    hq->setValueNotifyingHost (0.0f);
    c.refreshFromProcessor();
    c.hqButton->triggerClick();
    EXPECT_TRUE (runUntil ([hq] { return hq->getValue() == 1.0f; }));
    c.hqButton->triggerClick();
    EXPECT_TRUE (runUntil ([hq] { return hq->getValue() == 0.0f; }));
}

TEST (EditorControls, FootswitchTogglesPowerOnlyOnAFullClick)
{
    OpenEditor open;
    // Worked through its Component interface, as the mouse dispatch does.
    juce::Component& footswitch = *open.canvas().footswitch;
    auto* power = open.processor->power;
    power->setValueNotifyingHost (1.0f);

    const auto inside = centreOf (footswitch);
    const auto outside = juce::Point<float> (-40.0f, -40.0f);

    // Pressed, then released outside: no change, and the switch is drawn up again.
    footswitch.mouseDown (mouseAt (footswitch, inside, leftButton, 1, inside));
    EXPECT_TRUE (open.canvas().footswitch->isDown());
    footswitch.mouseDrag (mouseAt (footswitch, outside, leftButton, 1, inside));
    footswitch.mouseUp (mouseAt (footswitch, outside, {}, 1, inside));
    EXPECT_FLOAT_EQ (power->getValue(), 1.0f);
    EXPECT_FALSE (open.canvas().footswitch->isDown());

    // Two full clicks: off, then on again.
    for (const auto expected : { 0.0f, 1.0f })
    {
        footswitch.mouseDown (mouseAt (footswitch, inside, leftButton, 1, inside));
        footswitch.mouseUp (mouseAt (footswitch, inside, {}, 1, inside));
        EXPECT_FLOAT_EQ (power->getValue(), expected);
    }

    // Any value other than exactly off counts as on.
    power->setValueNotifyingHost (0.3f);
    footswitch.mouseDown (mouseAt (footswitch, inside, leftButton, 1, inside));
    footswitch.mouseUp (mouseAt (footswitch, inside, {}, 1, inside));
    EXPECT_FLOAT_EQ (power->getValue(), 0.0f);
}

TEST (EditorControls, ColourKnobCaptionShowsTheValueWhileTheDisplayIsOn)
{
    OpenEditor open;
    auto& c = open.canvas();
    auto& knob = *c.inputGainKnob;
    open.processor->inputGainParameter->setValueNotifyingHost (0.625f);   // +6 dB
    c.refreshFromProcessor();
    EXPECT_EQ (c.inputLabel.getText(), "IN");

    // A value change from the user shows the value until a timer tick finds no button held on the knob.
    knob.setValue (0.75, juce::sendNotificationSync);
    c.refreshFromProcessor();
    EXPECT_EQ (c.inputLabel.getText(), "12.0 dB");
    EXPECT_EQ (c.gateLabel.getText(), "GATE");
    knob.timerCallback();
    c.refreshFromProcessor();
    EXPECT_EQ (c.inputLabel.getText(), "IN");

    // Resting the pointer on the knob shows the value at the next tick; leaving shows the name at once.
    knob.mouseEnter (mouseAt (knob, centreOf (knob), {}));
    c.refreshFromProcessor();
    EXPECT_EQ (c.inputLabel.getText(), "IN");
    knob.timerCallback();
    c.refreshFromProcessor();
    EXPECT_EQ (c.inputLabel.getText(), "12.0 dB");
    knob.mouseExit (mouseAt (knob, { -5.0f, -5.0f }, {}));
    c.refreshFromProcessor();
    EXPECT_EQ (c.inputLabel.getText(), "IN");
}

TEST (EditorControls, ColourKnobTextRoundsHalvesToEvenWithoutDecimals)
{
    OpenEditor open;
    auto& knob = *open.canvas().mixKnob;
    EXPECT_EQ (knob.getTextFromValue (0.5), "50.0 %");

    knob.setNumDecimalPlacesToDisplay (0);
    knob.setTextValueSuffix (" u");

    for (const auto& [value, text] : { std::pair { 0.6, "1 u" }, { 0.5, "0 u" }, { 1.5, "2 u" }, { 2.5, "2 u" } })
        EXPECT_EQ (knob.getTextFromValue (value), text) << value;
}

TEST (EditorControls, RandomiseSkipsLockedAndFixedParametersAndDrawsOneNumberForEach)
{
    OpenEditor open;
    auto& c = open.canvas();
    auto& p = *open.processor;

    const auto randomiseFrom = [&] (juce::int64 seed, bool lockLevel)
    {
        for (auto* parameter : p.getParameters())
            parameter->setValueNotifyingHost (parameter->getDefaultValue());

        p.parameterLocks[(size_t) p.level->getParameterIndex()] = lockLevel;
        c.randomiser.setSeed (seed);
        p.settings->presetModified = false;
        c.randButton->triggerClick();
        EXPECT_TRUE (runUntil ([&p] { return p.settings->presetModified.load(); }));
        return StateTestSupport::parameterValues (p);
    };

    const auto unlocked = randomiseFrom (42, false);
    const auto locked = randomiseFrom (42, true);

    for (auto* parameter : p.getParameters())
    {
        const auto i = (size_t) parameter->getParameterIndex();
        auto* ours = dynamic_cast<KT_FloatParameterBase*> (parameter);

        if (! ours->isRandomisable)
            EXPECT_FLOAT_EQ (unlocked[i], parameter->getDefaultValue()) << ours->getParameterID();
        else if (parameter == p.level)
            EXPECT_FLOAT_EQ (locked[i], parameter->getDefaultValue());
        else
            EXPECT_FLOAT_EQ (locked[i], unlocked[i]) << ours->getParameterID();
    }

    EXPECT_NE (unlocked[(size_t) p.level->getParameterIndex()], p.level->getDefaultValue());
    EXPECT_TRUE (p.settings->presetModified);
}

TEST (EditorControls, LocksTravelBetweenKnobsAndTheProcessor)
{
    OpenEditor open;
    auto& c = open.canvas();
    auto& p = *open.processor;
    const auto lockOf = [&p] (KT_NewFloatParameter* parameter) { return p.parameterLocks[(size_t) parameter->getParameterIndex()].load(); };

    c.distLevelSlider->getContextMenu().handleMenuResult (1);
    c.distToneHiSlider->getContextMenu().handleMenuResult (1);
    c.refreshFromProcessor();
    EXPECT_TRUE (lockOf (p.level));
    EXPECT_TRUE (lockOf (p.toneHigh));
    EXPECT_FALSE (lockOf (p.toneLow));

    // A new editor takes the locks back from the processor.
    p.level->locked = false;
    open.editor = std::make_unique<FerroxAudioProcessorEditor> (p);
    EXPECT_TRUE (p.level->locked);

    // "Unlock All" from one knob clears all three, in the processor's table too, at the next tick.
    open.editor->getCanvas().distToneLowSlider->getContextMenu().handleMenuResult (2);
    open.editor->getCanvas().refreshFromProcessor();

    for (auto* parameter : { p.level, p.toneLow, p.toneHigh })
    {
        EXPECT_FALSE (lockOf (parameter)) << parameter->getParameterID();
        EXPECT_FALSE (parameter->locked) << parameter->getParameterID();
    }
}

TEST (EditorControls, HoverShowsTheValueBubbleAndRightClickOpensTheKnobsMenuWithoutMovingIt)
{
    OpenEditor open;
    auto& c = open.canvas();
    auto& level = *c.distLevelSlider;
    open.processor->level->setValueNotifyingHost (0.25f);
    c.refreshFromProcessor();

    level.mouseEnter (mouseAt (level, centreOf (level), {}));
    auto* bubble = level.getValueBubble();
    ASSERT_NE (bubble, nullptr);
    EXPECT_TRUE (bubble->isVisible());
    EXPECT_EQ (bubble->getText(), "25.0 %");
    EXPECT_EQ (bubble->getParentComponent(), &c);
    EXPECT_LT (bubble->getBounds().getCentreY(), level.getY()) << "the bubble floats above the knob";

    GestureCounter gestures (*open.processor);
    const auto rightButton = juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier);

    for (auto* knob : std::initializer_list<juce::Slider*> { &level, c.distDriveSlider.get() })
    {
        knob->mouseDown (mouseAt (*knob, centreOf (*knob).translated (0.0f, -30.0f), rightButton));
        knob->mouseUp (mouseAt (*knob, centreOf (*knob).translated (0.0f, -30.0f), {}));
        EXPECT_TRUE (runUntil ([] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() == 1; }))
            << knob->getName();
        EXPECT_TRUE (c.isParentOf (juce::Component::getCurrentlyModalComponent())) << "the menu opens inside the editor";

        juce::PopupMenu::dismissAllActiveMenus();
        EXPECT_TRUE (runUntil ([] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0; }));
    }

    EXPECT_FALSE (bubble->isVisible());
    EXPECT_FLOAT_EQ (open.processor->level->getValue(), 0.25f);
    EXPECT_TRUE (gestures.begins.empty()) << "a right-click is not a turn of the knob";
    EXPECT_FALSE (c.distDriveSlider->bypassDistortion) << "dismissing the menu changes nothing";

    level.mouseExit (mouseAt (level, { -5.0f, -5.0f }, {}));
    EXPECT_FALSE (bubble->isVisible());

    // A value typed into the drive knob's entry box is read as the parameter's text.
    EXPECT_DOUBLE_EQ (c.distDriveSlider->getValueFromText ("75"), 0.75);
}
