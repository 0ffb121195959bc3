#pragma once

// Shared helpers of the editor tests: an open editor over a processor in a temporary home, mouse events aimed
// at a control, and a listener that counts change gestures.

#include "editor/PluginEditor.h"
#include "plugin/PluginProcessor.h"
#include "unit/state/StateTestSupport.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <memory>

namespace EditorTestSupport
{
    /** A processor (with its settings in a temporary home) and an editor open on it, on the desktop so that it
        has a native window as in a host. */
    struct OpenEditor
    {
        OpenEditor()
            : processor (std::make_unique<FerroxAudioProcessor>()),
              editor (std::make_unique<FerroxAudioProcessorEditor> (*processor))
        {
            editor->addToDesktop (0);
            editor->setVisible (true);
        }

        ~OpenEditor()
        {
            editor = nullptr;
            processor = nullptr;
        }

        KT_Ferrox_Window& canvas() { return editor->getCanvas(); }

        StateTestSupport::TemporaryHome home;   // first: the processor reads and writes its settings there
        std::unique_ptr<FerroxAudioProcessor> processor;
        std::unique_ptr<FerroxAudioProcessorEditor> editor;
    };

    /** Runs the message loop until the condition holds, for at most two seconds; returns whether it holds. */
    template <typename Condition>
    bool runUntil (Condition condition)
    {
        for (int i = 0; i < 200 && ! condition(); ++i)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (10);

        return condition();
    }

    /** A mouse event at a point of a component, as the component would receive it. */
    inline juce::MouseEvent mouseAt (juce::Component& component, juce::Point<float> position,
                                     juce::ModifierKeys modifiers = juce::ModifierKeys::leftButtonModifier,
                                     int numberOfClicks = 1,
                                     juce::Point<float> mouseDownPosition = {})
    {
        const auto now = juce::Time::getCurrentTime();
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, modifiers,
                                 juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                 juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                                 juce::MouseInputSource::defaultTiltY, &component, &component, now,
                                 mouseDownPosition, now, numberOfClicks, position != mouseDownPosition);
    }

    inline juce::Point<float> centreOf (const juce::Component& component)
    {
        return component.getLocalBounds().getCentre().toFloat();
    }

    /** Counts the change gestures the processor reports to its host, per parameter index. */
    class GestureCounter : public juce::AudioProcessorListener
    {
    public:
        explicit GestureCounter (juce::AudioProcessor& p) : processor (p) { processor.addListener (this); }
        ~GestureCounter() override { processor.removeListener (this); }

        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
        void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override { ++begins[index]; }
        void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override { ++ends[index]; }

        std::map<int, int> begins, ends;

    private:
        juce::AudioProcessor& processor;
    };
}
