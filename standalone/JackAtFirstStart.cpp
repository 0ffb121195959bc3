#include "standalone/JackAtFirstStart.h"

#include <juce_audio_devices/juce_audio_devices.h>

#include <memory>

namespace
{
    /** The key under which JUCE's StandalonePluginHolder keeps the device manager's state. */
    const char* const audioSetupKey = "audioSetup";
}

bool chooseJackWhenServerRuns (juce::PropertySet& standaloneSettings)
{
    if (standaloneSettings.containsKey (audioSetupKey))
        return false;

    // Scanning opens a short-lived client that never starts a server: no server means no device names.
    std::unique_ptr<juce::AudioIODeviceType> jack (juce::AudioIODeviceType::createAudioIODeviceType_JACK());

    if (jack == nullptr)
        return false;

    jack->scanForDevices();
    const auto outputs = jack->getDeviceNames (false);
    const auto inputs = jack->getDeviceNames (true);

    if (outputs.isEmpty())
        return false;

    // JUCE opens nothing for a setup without device names, so name JACK's defaults as its own dialog would.
    juce::XmlElement setup ("DEVICESETUP");
    setup.setAttribute ("deviceType", jack->getTypeName());
    setup.setAttribute ("audioOutputDeviceName", outputs[jack->getDefaultDeviceIndex (false)]);

    if (! inputs.isEmpty())
        setup.setAttribute ("audioInputDeviceName", inputs[jack->getDefaultDeviceIndex (true)]);

    standaloneSettings.setValue (audioSetupKey, &setup);
    return true;
}
