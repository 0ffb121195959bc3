// Any bytes as a preset file: loadPresetFile never crashes, hangs or leaves a parameter outside 0..1.

#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const auto& home = FuzzSupport::prepareProcess();
    static auto& processor = *new FerroxAudioProcessor();   // never destroyed, like the JUCE environment
    static const auto presetFile = home.getChildFile ("Fuzzed.aup");

    presetFile.replaceWithData (data, size);
    processor.loadPresetFile (presetFile.getFullPathName());
    FuzzSupport::checkParameters (processor);
    FuzzSupport::skipTeardownAtExit();
    return 0;
}
