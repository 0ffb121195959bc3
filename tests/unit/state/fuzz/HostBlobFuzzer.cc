// Any bytes as a host state blob: setStateInformation never crashes, hangs or leaves a parameter outside 0..1.

#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    FuzzSupport::prepareProcess();
    static auto& processor = *new FerroxAudioProcessor();   // never destroyed, like the JUCE environment

    processor.setStateInformation (data, static_cast<int> (size));
    FuzzSupport::checkParameters (processor);
    FuzzSupport::skipTeardownAtExit();
    return 0;
}
