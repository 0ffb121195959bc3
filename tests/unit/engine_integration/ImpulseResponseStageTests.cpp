// The impulse-response stage: only the MIJ Japan and SWEDE circuits convolve, each with its own response.

#include "plugin/PluginProcessor.h"

#include <gtest/gtest.h>

namespace
{
    /** Runs blocks of silence until the convolution reports a loaded response (it loads on its own thread and
        runs a unit impulse until then). */
    bool waitForLoadedResponse (FerroxAudioProcessor& processor)
    {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;

        for (int attempt = 0; attempt < 5000; ++attempt)
        {
            buffer.clear();
            processor.processBlock (buffer, midi);

            if (processor.getLoadedImpulseResponseSize() > 1)
                return true;

            juce::Thread::sleep (1);
        }

        return false;
    }
}

TEST (ImpulseResponseStage, LoadsOnlyForCircuitsOneAndThreeAtHalfASecondOfTheRate)
{
    for (int type : { 0, 2, 4, 5, 6, 7, 8 })
    {
        FerroxAudioProcessor processor { FerroxAudioProcessor::Options::withoutUserFiles() };
        processor.prepareToPlay (44100.0, 256);
        processor.circuitType->setDenormalisedValueNotifyingHost (static_cast<float> (type));
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;

        for (int i = 0; i < 20; ++i)
        {
            buffer.clear();
            processor.processBlock (buffer, midi);
            juce::Thread::sleep (1);
        }

        EXPECT_EQ (processor.getLoadedImpulseResponseSize(), 1) << type;   // the convolution's unit impulse
    }

    for (int type : { 1, 3 })
    {
        FerroxAudioProcessor processor { FerroxAudioProcessor::Options::withoutUserFiles() };
        processor.prepareToPlay (44100.0, 256);
        processor.circuitType->setDenormalisedValueNotifyingHost (static_cast<float> (type));
        ASSERT_TRUE (waitForLoadedResponse (processor)) << type;
        EXPECT_EQ (processor.getLoadedImpulseResponseSize(), 22050) << type;
    }
}
