// Running the pedal circuit: a channel alone, or the two channels of a stereo pair side by side, both through the
// one chain of PedalCircuitChain.h, in double precision with the engine's arithmetic.

#include "PedalCircuitChain.h"

#include <functional>

void PedalCircuit::processBlock (float* samples, int numSamples) noexcept
{
    Chain<DoubleLane, EngineArithmetic> chain ({ this });
    chain.processBlock (numSamples, [samples] (int n) { return static_cast<double> (samples[n]); },
                        [samples] (int n, double y) { samples[n] = static_cast<float> (y); });
    chain.storeState();
}

float PedalCircuit::processSample (float x) noexcept
{
    Chain<DoubleLane, EngineArithmetic> chain ({ this });
    const double y = chain.process (static_cast<double> (x));
    chain.storeState();
    return static_cast<float> (y);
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

    Chain<DoublePairLanes, EngineArithmetic> chain ({ &left, &right });
    chain.processBlock (numSamples,
                        [=] (int n) { return DoublePair (leftSamples[n], rightSamples[n]); },
                        [=] (int n, DoublePair y)
                        {
                            leftSamples[n] = static_cast<float> (y.lane (0));
                            rightSamples[n] = static_cast<float> (y.lane (1));
                        });
    chain.storeState();
}
