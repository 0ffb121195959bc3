#pragma once

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_gui_basics/juce_gui_basics.h>

/**
    Keeps the Standalone window's title saying when no audio device is open.

    Started without a sound card or JACK server, JUCE's standalone window looks exactly as it does when it plays,
    and the user is left with a silent pedal. The title names the missing device and where to choose one, and goes
    back to the plain application name once a device is open.
*/
class AudioDeviceStatusTitle : private juce::ChangeListener
{
public:
    AudioDeviceStatusTitle (juce::Component& window, juce::AudioDeviceManager& deviceManager);
    ~AudioDeviceStatusTitle() override;

    /** The title for a window of the given application while the given device (or none) is current. */
    static juce::String titleFor (const juce::String& applicationName, juce::AudioIODevice* device);

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void update();

    juce::Component& window;
    juce::AudioDeviceManager& deviceManager;
    const juce::String applicationName;
};
