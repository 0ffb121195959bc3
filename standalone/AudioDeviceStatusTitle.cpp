#include "standalone/AudioDeviceStatusTitle.h"

AudioDeviceStatusTitle::AudioDeviceStatusTitle (juce::Component& windowToTitle, juce::AudioDeviceManager& manager)
    : window (windowToTitle), deviceManager (manager), applicationName (windowToTitle.getName())
{
    deviceManager.addChangeListener (this);
    update();
}

AudioDeviceStatusTitle::~AudioDeviceStatusTitle()
{
    deviceManager.removeChangeListener (this);
    window.setName (applicationName);
}

juce::String AudioDeviceStatusTitle::titleFor (const juce::String& name, juce::AudioIODevice* device)
{
    if (device != nullptr && device->isOpen())
        return name;

    return name + " - no audio device open (Options > Audio/MIDI Settings)";
}

void AudioDeviceStatusTitle::changeListenerCallback (juce::ChangeBroadcaster*)
{
    update();
}

void AudioDeviceStatusTitle::update()
{
    window.setName (titleFor (applicationName, deviceManager.getCurrentAudioDevice()));
}
