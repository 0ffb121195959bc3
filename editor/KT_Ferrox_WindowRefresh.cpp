// The canvas's periodic pull of the processor's state into the controls.

#include "editor/KT_Ferrox_Window.h"

#include "newsfeed/NewsFeedHandOver.h"
#include "plugin/PluginProcessor.h"

void KT_Ferrox_Window::refreshFromProcessor()
{
    if (openedEarly)
    {
        // An editor opened while the host was still restoring the state may have shown the preset that was
        // current before the restore; show the restored one.
        showCurrentPreset();
        repaint();
        openedEarly = false;
    }

    synchroniseParameterLocks();
    quorvia::handOverNews (processor->newsfeed, *newsFeed, newsLoaded, newsMarkedRead);

    pluginVersion.setText (versionText(), juce::dontSendNotification);

    copyValuesIntoControls();
    applyDriveKnobBypass();
    showPresetModifiedMark();
    refreshCaptions();
}

void KT_Ferrox_Window::synchroniseParameterLocks()
{
    // "Unlock All" chosen on any knob clears every knob's lock. It is applied before the locks are copied, so the
    // processor's table (which randomise and preset loads consult) is clear at this very tick for all knobs.
    for (int i = filmStripKnobs.size(); --i >= 0;)
    {
        if (filmStripKnobs.getUnchecked (i)->getContextMenu().unlockAllRequested)
        {
            for (auto* knob : filmStripKnobs)
            {
                knob->getParameter()->locked = false;
                knob->getContextMenu().unlockAllRequested = false;
            }
        }
    }

    for (int i = filmStripKnobs.size(); --i >= 0;)
    {
        auto* knob = filmStripKnobs.getUnchecked (i);
        processor->parameterLocks[(size_t) knob->getParameterIndex()] = knob->getParameter()->locked.load();
    }
}

void KT_Ferrox_Window::copyValuesIntoControls()
{
    // The LED is lit (frame 0) while the pedal is on.
    powerLed->setValue (1.0f - processor->power->getValue(), juce::dontSendNotification);

    // The circuit the Circuit Type parameter selects, whether or not a block has applied it yet: a host that
    // restores or sets the value while its transport is stopped sees it here at once.
    if (const int shown = processor->getSelectedCircuitType() + 1; circuitMenu.getSelectedId() != shown)
        circuitMenu.setSelectedId (shown, juce::dontSendNotification);

    const std::pair<juce::Slider*, KT_NewFloatParameter*> knobs[] = {
        { distToneLowSlider.get(), processor->toneLow },
        { distToneHiSlider.get(), processor->toneHigh },
        { distDriveSlider.get(), processor->dist },
        { distLevelSlider.get(), processor->level },
        { gateKnob.get(), processor->noiseGate },
        { inputGainKnob.get(), processor->inputGainParameter },
        { outputGainKnob.get(), processor->outputGainParameter },
        { mixKnob.get(), processor->mix },
    };

    // Without notification no listener runs: the refresh never writes a parameter or marks the preset modified.
    for (const auto& [knob, parameter] : knobs)
        knob->setValue (parameter->getValue(), juce::dontSendNotification);

    hqButton->setToggleState (processor->hq->getValue() >= 0.5f, juce::dontSendNotification);

    const auto powerText = processor->power->getText (processor->power->getValue(), 8);

    if (footswitch->getDescription() != powerText)
        footswitch->setDescription (powerText);
}

void KT_Ferrox_Window::applyDriveKnobBypass()
{
    // While an editor is open the drive knob's bypass state decides the parameter.
    const auto target = distDriveSlider->bypassDistortion ? 1.0f : 0.0f;
    auto* parameter = processor->bypassDistortion;

    if (! (parameter->getValue() == target))
        parameter->setValueNotifyingHost (target);
}

void KT_Ferrox_Window::showPresetModifiedMark()
{
    // A preset load or a host restore clears the mark wherever it happens; the name shows that at the next tick.
    if (processor->settings == nullptr)
        return;

    const bool modified = processor->settings->presetModified;

    if (modified != presetMenu.presetModifiedMark)
        presetMenu.setPresetModified (modified);
}

void KT_Ferrox_Window::refreshCaptions()
{
    const std::tuple<KT_ResizableLabel*, quorvia::KT_ColorKnob*, const char*> captions[] = {
        { &gateLabel, gateKnob.get(), "GATE" },
        { &inputLabel, inputGainKnob.get(), "IN" },
        { &outputLabel, outputGainKnob.get(), "OUT" },
        { &mixLabel, mixKnob.get(), "MIX" },
    };

    for (const auto& [caption, knob, name] : captions)
    {
        auto* parameter = knob->getParameter();
        caption->setText (knob->isShowingValue() ? parameter->getText (parameter->getValue(), 2) : juce::String (name),
                          juce::dontSendNotification);
    }
}
