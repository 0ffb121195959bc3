// The preset bar as a user works it: the popup over a real folder tree, previous and next, save, delete, revert,
// the modified mark, the selection shown when the editor opens, and the parameter locks against preset loads.

#include "unit/editor/EditorDialogSupport.h"
#include "state/KT_PluginSettings.h"
#include "state/PresetLibrary.h"

#include <gtest/gtest.h>

using EditorDialogSupport::clickToOpen;
using EditorDialogSupport::FakeDialogs;
using EditorDialogSupport::noMenuIsOpen;
using EditorTestSupport::runUntil;

namespace
{
    /** A preset folder of our own making (the factory bank stays out of it), a processor using it and an editor
        open on it whose dialogs the test answers. Each preset file is told apart by its Level value. */
    class PresetBar
    {
    public:
        /** relativePaths: the presets to write below the presets folder, e.g. "User/My Tone.aup". */
        explicit PresetBar (const juce::StringArray& relativePaths, const juce::String& currentPreset = {})
        {
            presetsFolder = home.getFolder().getChildFile ("Presets");
            processor = std::make_unique<FerroxAudioProcessor>();
            processor->settings->presetsPath = presetsFolder.getFullPathName() + "/";

            for (int i = 0; i < relativePaths.size(); ++i)
                writePreset (relativePaths[i], levelOf (i));

            processor->level->setValueNotifyingHost (0.5f);
            processor->presetName = currentPreset;
            processor->currentPresetIndex = 0.0f;
            processor->settings->presetModified = false;
            openEditor();
        }

        ~PresetBar()
        {
            juce::PopupMenu::dismissAllActiveMenus();
            noMenuIsOpen();
            editor = nullptr;
            processor = nullptr;
        }

        static float levelOf (int presetNumber) { return 0.1f + 0.1f * (float) presetNumber; }

        juce::File writePreset (const juce::String& relativePath, float level)
        {
            const auto file = presetsFolder.getChildFile (relativePath);
            processor->level->setValueNotifyingHost (level);
            EXPECT_TRUE (PresetLibrary::writePresetFile (*processor, file).wasOk());
            return file;
        }

        void openEditor()
        {
            editor = nullptr;
            editor = std::make_unique<FerroxAudioProcessorEditor> (*processor);
            editor->addToDesktop (0);
            editor->setVisible (true);
            dialogs = &EditorDialogSupport::installFakeDialogs (canvas());
            settle();

            // An editor opened this soon after the processor shows the processor's preset again on its first
            // refresh; a click before that refresh would be undone by it, so tests start after it.
            EXPECT_TRUE (runUntil ([this] { return ! canvas().openedEarly; }));
        }

        KT_Ferrox_Window& canvas() { return editor->getCanvas(); }
        quorvia::KT_PresetMenu& box() { return canvas().presetMenu; }
        float level() const { return processor->level->getValue(); }

        /** Lets the box's asynchronous change messages arrive (the preset loads from there). */
        static void settle() { juce::MessageManager::getInstance()->runDispatchLoopUntil (30); }

        bool choose (const juce::StringArray& path)
        {
            return EditorDialogSupport::openAndChoose ([this] { clickToOpen (box()); }, canvas(), path);
        }

        StateTestSupport::TemporaryHome home;
        juce::File presetsFolder;
        std::unique_ptr<FerroxAudioProcessor> processor;
        std::unique_ptr<FerroxAudioProcessorEditor> editor;
        FakeDialogs* dialogs = nullptr;
    };

    /** A quick click: triggerClick delivers asynchronously. */
    void clickAndSettle (KT_TextButton& button)
    {
        button.triggerClick();

        for (int i = 0; i < 3; ++i)
            PresetBar::settle();
    }

    const juce::StringArray threePresets { "A/p1.aup", "A/p2.aup", "A/p3.aup" };
}

TEST (PresetBar, PopupListsTheTreeWithSubMenusAndOffersTheFolder)
{
    PresetBar bar ({ "Factory/00 - INIT.aup", "User/My Tone.aup" });
    bar.presetsFolder.getChildFile ("User/notes.txt").replaceWithText ("not a preset");

    auto menu = bar.box().createPopupMenu();
    juce::StringArray shape;

    for (juce::PopupMenu::MenuItemIterator top (menu); top.next();)
    {
        const auto& item = top.getItem();

        if (item.isSeparator)
        {
            shape.add ("---");
            continue;
        }

        shape.add (item.text + " " + juce::String (item.itemID));

        if (item.subMenu != nullptr)
            for (juce::PopupMenu::MenuItemIterator inner (*item.subMenu); inner.next();)
                shape.add ("  " + inner.getItem().text + " " + juce::String (inner.getItem().itemID));
    }

    EXPECT_EQ (shape.joinIntoString ("|"),
               "Factory 0|  00 - INIT 1|User 0|  My Tone 2|---|Open presets folder -1");

    // Chosen through the popup: an item in a sub-menu loads its preset; the last item reveals the folder.
    ASSERT_TRUE (bar.choose ({ "User", "My Tone" }));
    EXPECT_EQ (bar.box().getText(), "My Tone");
    EXPECT_TRUE (runUntil ([&] { return bar.level() == PresetBar::levelOf (1); }));
    EXPECT_EQ (bar.canvas().currentPresetName, "My Tone");

    ASSERT_TRUE (bar.choose ({ "Open presets folder" }));
    ASSERT_EQ (bar.dialogs->revealedFolders.size(), 1);
    EXPECT_EQ (bar.dialogs->revealedFolders[0], bar.presetsFolder);
    EXPECT_EQ (bar.box().getText(), "My Tone");

    // Natural order: 9 before 10.
    bar.writePreset ("Numbers/10.aup", 0.3f);
    bar.writePreset ("Numbers/9.aup", 0.3f);
    bar.box().rescanPresets (bar.presetsFolder.getChildFile ("Numbers").getFullPathName());
    EXPECT_EQ (bar.box().presetNames.joinIntoString (","), "9,10");
}

TEST (PresetBar, PreviousAndNextFollowTheIndexArithmeticAndWrapAround)
{
    struct Case { int n, k, previous, next; };
    const Case cases[] = {
        { 3, 0, 2, 1 }, { 3, 1, 0, 2 }, { 3, 2, 1, 0 },   // wrap-around at both ends
        { 3, 5, 0, 0 }, { 3, -1, 2, 0 }, { 3, -5, 2, 2 }, // indexes outside the list
        { 0, 0, -1, 0 },                                  // no presets: previous does nothing
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (KT_Ferrox_Window::previousPresetIndex (c.n, c.k), c.previous) << c.n << " " << c.k;
        EXPECT_EQ (KT_Ferrox_Window::nextPresetIndex (c.n, c.k), c.next) << c.n << " " << c.k;
    }

    PresetBar bar (threePresets, "p1");
    ASSERT_EQ (bar.box().getText(), "p1");

    // Each step waits until the preset has loaded: the next click works from the index that load leaves behind.
    clickAndSettle (*bar.canvas().prevButton);
    EXPECT_TRUE (runUntil ([&] { return bar.box().getText() == "p3" && bar.level() == PresetBar::levelOf (2); }))
        << bar.box().getText();

    clickAndSettle (*bar.canvas().nextButton);
    EXPECT_TRUE (runUntil ([&] { return bar.box().getText() == "p1" && bar.level() == PresetBar::levelOf (0); }))
        << bar.box().getText();
}

TEST (PresetBar, SavingSelectsTheNewPresetOrTheSecondEntryAndReportsAFailure)
{
    PresetBar bar (threePresets, "p2");
    auto& dialogs = *bar.dialogs;

    // A knob turn marks the preset; saving under a new name lists it, selects it and drops the mark.
    bar.canvas().sliderDragStarted (bar.canvas().distLevelSlider.get());
    bar.settle();
    EXPECT_EQ (bar.box().getText(), "p2*");

    dialogs.fileToSave = bar.presetsFolder.getChildFile ("User/Brand New.aup");
    clickAndSettle (*bar.canvas().saveButton);

    EXPECT_EQ (dialogs.saveChooserTitle, "Save Preset");
    EXPECT_EQ (dialogs.saveChooserPatterns, "*.aup");
    EXPECT_EQ (dialogs.proposedSaveFile, bar.presetsFolder.getChildFile ("User/p2.aup"));
    EXPECT_TRUE (dialogs.fileToSave.existsAsFile());
    EXPECT_EQ (bar.box().getText(), "Brand New");
    EXPECT_EQ (bar.box().presetNames[bar.box().currentIndex], "Brand New");
    EXPECT_FALSE (bar.processor->settings->presetModified);

    // Outside the presets folder the file is written, but the list's second entry is selected.
    const auto outside = bar.home.getFolder().getChildFile ("Elsewhere/Outside.aup");
    dialogs.fileToSave = outside;
    clickAndSettle (*bar.canvas().saveButton);
    EXPECT_TRUE (outside.existsAsFile());
    EXPECT_EQ (bar.box().currentIndex, 1);
    EXPECT_EQ (bar.box().getText(), bar.box().presetNames[1]);

    // A file that cannot be written: the user is told, nothing else changes.
    const auto selectedIndex = bar.box().currentIndex;
    const auto shownText = bar.box().getText();
    bar.settle();
    const auto presetName = bar.processor->presetName;
    const auto blocker = bar.home.getFolder().getChildFile ("a-file");
    blocker.replaceWithText ("x");
    dialogs.fileToSave = blocker.getChildFile ("Lost.aup");
    clickAndSettle (*bar.canvas().saveButton);

    ASSERT_EQ (dialogs.messages.size(), 1u);
    EXPECT_EQ (dialogs.messages[0].icon, juce::MessageBoxIconType::WarningIcon);
    EXPECT_TRUE (dialogs.messages[0].text.contains ("Lost.aup")) << dialogs.messages[0].text;
    EXPECT_EQ (bar.box().currentIndex, selectedIndex);
    EXPECT_EQ (bar.box().getText(), shownText);
    EXPECT_EQ (bar.processor->presetName, presetName);

    // Cancelling the chooser changes nothing either.
    dialogs.fileToSave = juce::File();
    clickAndSettle (*bar.canvas().saveButton);
    EXPECT_EQ (bar.box().getText(), shownText);
    EXPECT_EQ (dialogs.messages.size(), 1u);
}

TEST (PresetBar, DeleteRefusesTheInitPresetAndSelectsThePreviousPresetAfterwards)
{
    PresetBar bar ({ "A/00. INIT.aup", "A/p1.aup", "A/p2.aup", "A/p3.aup" }, "00. INIT");
    auto& dialogs = *bar.dialogs;
    ASSERT_EQ (bar.box().getText(), "00. INIT");

    clickAndSettle (*bar.canvas().delButton);
    ASSERT_EQ (dialogs.messages.size(), 1u);
    EXPECT_EQ (dialogs.messages[0].icon, juce::MessageBoxIconType::WarningIcon);
    EXPECT_EQ (dialogs.messages[0].title, "FORBIDDEN");
    EXPECT_EQ (dialogs.messages[0].text, "Init preset cannot be deleted.");
    EXPECT_TRUE (dialogs.questions.empty());
    EXPECT_TRUE (bar.presetsFolder.getChildFile ("A/00. INIT.aup").existsAsFile());

    // Of p1, p2, p3 (after the INIT file): deleting p2 asks first, then selects and loads p1.
    ASSERT_TRUE (bar.choose ({ "A", "p2" }));
    EXPECT_TRUE (runUntil ([&] { return bar.level() == PresetBar::levelOf (2); }));

    dialogs.answerOk = false;
    clickAndSettle (*bar.canvas().delButton);
    EXPECT_TRUE (bar.presetsFolder.getChildFile ("A/p2.aup").existsAsFile()) << "Cancel keeps the file";

    dialogs.answerOk = true;
    clickAndSettle (*bar.canvas().delButton);
    ASSERT_EQ (dialogs.questions.size(), 2u);
    EXPECT_EQ (dialogs.questions[1].icon, juce::MessageBoxIconType::NoIcon);
    EXPECT_EQ (dialogs.questions[1].title, "Delete preset");
    EXPECT_EQ (dialogs.questions[1].text, "Do you want to permanently delete p2?");
    EXPECT_FALSE (bar.presetsFolder.getChildFile ("A/p2.aup").exists());
    EXPECT_EQ (bar.box().presetNames.joinIntoString (","), "00. INIT,p1,p3");
    EXPECT_EQ (bar.box().getText(), "p1");
    EXPECT_TRUE (runUntil ([&] { return bar.level() == PresetBar::levelOf (1); }));
}

TEST (PresetBar, ChoosingTheSamePresetKeepsChangesWhileRevertReloadsIt)
{
    PresetBar bar (threePresets, "p2");
    auto& dialogs = *bar.dialogs;
    bar.processor->currentPresetIndex = 1.0f;
    bar.processor->level->setValueNotifyingHost (PresetBar::levelOf (1));

    // The user changes the sound, then chooses the selected preset again: nothing reloads.
    bar.processor->level->setValueNotifyingHost (0.95f);
    bar.canvas().sliderDragStarted (bar.canvas().distLevelSlider.get());
    ASSERT_TRUE (bar.choose ({ "A", "p2" }));
    EXPECT_FLOAT_EQ (bar.level(), 0.95f);

    // Revert asks; Cancel keeps the changes, OK reloads the file and drops the mark.
    bar.canvas().sliderDragStarted (bar.canvas().distLevelSlider.get());
    bar.settle();
    dialogs.answerOk = false;
    clickAndSettle (*bar.canvas().resetButton);
    ASSERT_EQ (dialogs.questions.size(), 1u);
    EXPECT_EQ (dialogs.questions[0].title, KT_Ferrox_Window::revertTitle);
    EXPECT_FLOAT_EQ (bar.level(), 0.95f);
    EXPECT_EQ (bar.box().getText(), "p2*");

    dialogs.answerOk = true;
    clickAndSettle (*bar.canvas().resetButton);
    EXPECT_FLOAT_EQ (bar.level(), PresetBar::levelOf (1));
    EXPECT_EQ (bar.box().getText(), "p2");
    EXPECT_FALSE (bar.processor->settings->presetModified);
}

TEST (PresetBar, ChangesMarkThePresetAndAnotherPresetShowsWithoutTheMark)
{
    PresetBar bar (threePresets, "p1");
    auto& c = bar.canvas();

    // A real drag on a knob, the circuit selector and the random button all mark the preset.
    const auto knobCentre = EditorTestSupport::centreOf (*c.distToneLowSlider);
    const auto leftButton = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
    c.distToneLowSlider->mouseDown (EditorTestSupport::mouseAt (*c.distToneLowSlider, knobCentre, leftButton, 1, knobCentre));
    c.distToneLowSlider->mouseDrag (EditorTestSupport::mouseAt (*c.distToneLowSlider, knobCentre.translated (0, -20), leftButton, 1, knobCentre));
    c.distToneLowSlider->mouseUp (EditorTestSupport::mouseAt (*c.distToneLowSlider, knobCentre.translated (0, -20), {}, 1, knobCentre));
    bar.settle();
    EXPECT_EQ (bar.box().getText(), "p1*");
    EXPECT_TRUE (bar.processor->settings->presetModified);

    ASSERT_TRUE (bar.choose ({ "A", "p3" }));
    EXPECT_EQ (bar.box().getText(), "p3");

    clickAndSettle (*c.randButton);
    EXPECT_EQ (bar.box().getText(), "p3*");

    ASSERT_TRUE (bar.choose ({ "A", "p2" }));
    c.circuitMenu.setSelectedId (3, juce::sendNotificationSync);
    bar.settle();
    EXPECT_EQ (bar.box().getText(), "p2*");

    // The mark lives in the settings: a new editor shows it again.
    bar.processor->presetName = "p2";
    bar.openEditor();
    EXPECT_EQ (bar.box().getText(), "p2*");
}

TEST (PresetBar, OpeningTheEditorShowsTheProcessorsPreset)
{
    struct Case { juce::String presetName; float index; juce::String shown; };
    const Case cases[] = {
        { "p3", 2.0f, "p3" },
        { "", 0.0f, "00 - INIT" },       // nothing loaded yet: the INIT preset
        { "gone", 2.0f, "p1" },          // not in the folder: the list's second entry
    };

    PresetBar bar ({ "F/00 - INIT.aup", "F/p1.aup", "F/p3.aup" });

    for (const auto& c : cases)
    {
        bar.processor->presetName = c.presetName;
        bar.processor->currentPresetIndex = c.index;
        bar.openEditor();
        EXPECT_EQ (bar.box().getText(), c.shown) << c.presetName;
        EXPECT_EQ (bar.box().getText(), bar.box().presetNames[(int) bar.processor->currentPresetIndex]) << c.presetName;
    }

    // An editor opened just after the processor was built looks again at its first refresh, when the host may
    // have restored another preset in the meantime.
    bar.canvas().openedEarly = true;
    bar.processor->presetName = "p3";
    bar.canvas().refreshFromProcessor();
    bar.settle();
    EXPECT_EQ (bar.box().getText(), "p3");
    EXPECT_FALSE (bar.canvas().openedEarly);
}

TEST (PresetBar, LocksSurviveReopeningAndHoldAgainstRandomAndPresetLoads)
{
    PresetBar bar (threePresets, "p1");
    auto& p = *bar.processor;
    const auto rightButton = juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier);

    const auto chooseOnKnob = [&bar, rightButton] (quorvia::FilmStripKnob& knob, const juce::String& item)
    {
        return EditorDialogSupport::openAndChoose ([&knob, rightButton]
        {
            knob.mouseDown (EditorTestSupport::mouseAt (knob, EditorTestSupport::centreOf (knob), rightButton));
            knob.mouseUp (EditorTestSupport::mouseAt (knob, EditorTestSupport::centreOf (knob), {}));
        }, bar.canvas(), { item });
    };

    // Lock Level and Tone Low through their menus, then reopen the editor.
    ASSERT_TRUE (chooseOnKnob (*bar.canvas().distLevelSlider, "Lock parameter"));
    ASSERT_TRUE (chooseOnKnob (*bar.canvas().distToneLowSlider, "Lock parameter"));
    bar.canvas().refreshFromProcessor();
    bar.openEditor();
    EXPECT_TRUE (p.level->locked);
    EXPECT_TRUE (p.toneLow->locked);
    EXPECT_FALSE (p.toneHigh->locked);

    p.level->setValueNotifyingHost (0.42f);
    p.toneHigh->setValueNotifyingHost (0.42f);
    clickAndSettle (*bar.canvas().randButton);
    EXPECT_FLOAT_EQ (p.level->getValue(), 0.42f);
    EXPECT_NE (p.toneHigh->getValue(), 0.42f);

    ASSERT_TRUE (bar.choose ({ "A", "p3" })) << "popup active " << bar.box().isPopupActive() << ", modal "
                                             << juce::ModalComponentManager::getInstance()->getNumModalComponents();
    EXPECT_FLOAT_EQ (p.level->getValue(), 0.42f) << "a preset load leaves the locked Level alone";

    // "Unlock All" on the tone-high knob, which was not locked itself, clears all three at the next tick.
    ASSERT_TRUE (chooseOnKnob (*bar.canvas().distToneHiSlider, "Unlock All"));
    bar.canvas().refreshFromProcessor();

    for (auto* parameter : { p.level, p.toneLow, p.toneHigh })
    {
        EXPECT_FALSE (parameter->locked) << parameter->getParameterID();
        EXPECT_FALSE (p.parameterLocks[(size_t) parameter->getParameterIndex()]) << parameter->getParameterID();
    }

    ASSERT_TRUE (bar.choose ({ "A", "p1" }));
    EXPECT_TRUE (runUntil ([&] { return bar.level() == PresetBar::levelOf (0); }));
}

TEST (PresetBar, TheRefreshShowsTheMarkThatEveryLoadClearsButNotHostAutomation)
{
    PresetBar bar (threePresets, "p2");
    auto& p = *bar.processor;
    const auto markShown = [&bar] { return bar.box().getText().endsWith ("*"); };

    bar.canvas().sliderDragStarted (bar.canvas().distLevelSlider.get());
    bar.settle();
    ASSERT_EQ (bar.box().getText(), "p2*");

    // Host automation leaves the mark as it is, over several refresh ticks.
    p.level->setValueNotifyingHost (0.9f);
    p.circuitType->setValue (0.1f);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (200);
    EXPECT_EQ (bar.box().getText(), "p2*");

    // The host restores its project with the editor open: the next refresh shows the name without the mark.
    juce::MemoryBlock state;
    p.getStateInformation (state);
    p.setStateInformation (state.getData(), (int) state.getSize());
    EXPECT_TRUE (runUntil ([&] { return ! markShown(); })) << bar.box().getText();
    EXPECT_EQ (bar.box().getText(), "p2");
    EXPECT_FALSE (p.settings->presetModified);

    // A preset chosen after a change shows unmarked, and so does the next editor.
    bar.canvas().sliderDragStarted (bar.canvas().distLevelSlider.get());
    bar.settle();
    ASSERT_TRUE (markShown());
    ASSERT_TRUE (bar.choose ({ "A", "p3" }));
    EXPECT_TRUE (runUntil ([&] { return bar.level() == PresetBar::levelOf (2); }));
    bar.settle();
    EXPECT_EQ (bar.box().getText(), "p3");
    EXPECT_FALSE (p.settings->presetModified);

    bar.openEditor();
    EXPECT_EQ (bar.box().getText(), "p3");
}
