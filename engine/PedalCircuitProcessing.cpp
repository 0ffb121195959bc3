// Running the pedal circuit: a channel alone, or the two channels of a stereo pair side by side, both through the
// one chain of PedalCircuitChain.h.

#include "PedalCircuitChain.h"

#include <functional>

void PedalCircuit::processBlock (float* samples, int numSamples) noexcept
{
    Chain<OneLane> chain ({ this });
    chain.processBlock (numSamples, [samples] (int n) { return samples[n]; },
                        [samples] (int n, float y) { samples[n] = y; });
    chain.storeState();
}

float PedalCircuit::processSample (float x) noexcept
{
    // The chain one sample at a time, every tanh glibc's own call: the reference that the block passes are held to.
    Chain<OneLane> chain ({ this });
    const float y = chain.process (x);
    chain.storeState();
    return y;
}

bool PedalCircuit::canRunAsPair (const PedalCircuit& left, const PedalCircuit& right) noexcept
{
    // Coefficients may differ per lane; only what decides which stages run and the shared fade-in ramp must agree.
    return left.circuitType == right.circuitType
        && left.distortionBypassed == right.distortionBypassed
        && left.envelopePreShaper == right.envelopePreShaper
        && (left.shaperAMode >= 1) == (right.shaperAMode >= 1)
        && left.toneRules.voicingBell == right.toneRules.voicingBell
        && left.fadeInActive == right.fadeInActive
        && left.fadeInCounter == right.fadeInCounter
        && left.fadeInLength == right.fadeInLength
        && std::equal_to<float>() (left.fadeInStep, right.fadeInStep);
}

void PedalCircuit::processPair (PedalCircuit& left, PedalCircuit& right,
                                float* leftSamples, float* rightSamples, int numSamples) noexcept
{
    if (! canRunAsPair (left, right))
    {
        left.processBlock (leftSamples, numSamples);
        right.processBlock (rightSamples, numSamples);
        return;
    }

    Chain<TwoLanes> chain ({ &left, &right });
    chain.processBlock (numSamples,
                        [=] (int n) { return FloatPair (leftSamples[n], rightSamples[n]); },
                        [=] (int n, FloatPair y)
                        {
                            leftSamples[n] = y.lane (0);
                            rightSamples[n] = y.lane (1);
                        });
    chain.storeState();
}
