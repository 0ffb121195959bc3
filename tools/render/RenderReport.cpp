#include "RenderReport.h"

namespace RenderReport
{
    juce::String describe (const juce::File& output, const RenderResult& result)
    {
        return output.getFullPathName() + ": " + juce::String (result.numFrames) + " frames, "
               + juce::String (result.numChannels) + " ch, " + juce::String (result.sampleRate) + " Hz, peak "
               + juce::String (result.levels.peakDb, 1) + " dBFS, rms " + juce::String (result.levels.rmsDb, 1)
               + " dBFS, latency compensated " + juce::String (result.compensatedLatency) + " samples";
    }
}
