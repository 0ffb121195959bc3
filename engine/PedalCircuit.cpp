#include "PedalCircuit.h"

#include "DiodeTableBank.h"
#include "filters/FilterLimits.h"

#include <algorithm>
#include <cmath>

namespace
{
    constexpr double pi = 3.14159265358979323846;

    /** Cut-off of an RC section; the filter rounds it to float and clamps it. */
    double rcCutoff (double first, double second) noexcept
    {
        return 1.0 / (2.0 * pi * first * second);
    }
}

PedalCircuit::PedalCircuit() = default;

void PedalCircuit::prepare (double designRate, int activeCircuitType, const DiodeTableBank& tablesForThisRate)
{
    sampleRate = designRate;

    for (TptOnePole* filter : { &inputCoupling, &stage1Coupling, &stage2Coupling, &driveCoupling,
                                &driveFeedback, &saturator, &post, &envelopeHighPass, &antiAlias })
        filter->setSampleRate (designRate);

    shaperB.prepareHighPass (designRate);
    shaperA.prepareHighPass (designRate);

    antiAlias.setCutoff (std::min (maxFilterFrequency (designRate), 19000.0f));

    // The "Filth" envelope follower: 1 ms attack, 150 ms release.
    envelopeInput = 0.0;
    envelope = 0.0;
    envelopeAttack = std::exp (-1.0 / (0.001 * designRate));
    envelopeRelease = std::exp (-1.0 / (0.150 * designRate));
    envelopeHighPass.setCutoff (std::min (maxFilterFrequency (designRate), 15.0f));
    envelopeWeight = 0.12329f;

    toneStack.prepare (designRate);
    levelSmoother.prepare (designRate);

    updateCoefficients();
    setCircuitType (activeCircuitType, tablesForThisRate);
    armFadeIn();
}

void PedalCircuit::setCircuitType (int type, const DiodeTableBank& tablesForThisRate) noexcept
{
    type = clampCircuitType (type);
    const CircuitType& variant = circuitVariant (type);

    name = variant.name;
    components = variant.components;
    shaperAMode = variant.shaperAMode;
    toneRules = variant.toneRules;
    envelopePreShaper = variant.envelopePreShaper;

    shaperB.useTable (tablesForThisRate.shaperBTable (type));
    shaperA.useTable (tablesForThisRate.shaperATable (type));

    antiAlias.setCutoff (std::min (maxFilterFrequency (sampleRate), 19000.0f));

    // The level smoother glides to the new make-up gain.
    levelSmoother.target = makeUpGain (variant);

    updateCoefficients();
    circuitType = type;
}

void PedalCircuit::updateCoefficients() noexcept
{
    const CircuitComponents& c = components;

    inputCoupling.setCutoff (rcCutoff (c.cInput, c.rInput));
    stage1Coupling.setCutoff (1.0 / (2.0 * pi * (c.rStage1d + c.rStage1e) * c.cStage1));
    stage2Coupling.setCutoff (1.0 / (2.0 * pi * (c.rStage2d + c.rStage2e) * c.cStage2));
    driveCoupling.setCutoff (rcCutoff (c.rCoupling, c.cCoupling));
    driveFeedback.setCutoff (rcCutoff (c.cDriveFeedback, c.rDriveFeedback));
    saturator.setCutoff (rcCutoff (c.rDriveGround, c.cDriveGround));
    post.setCutoff (rcCutoff (c.cPost, c.rPost));

    gain1Db = stageGainDb (c.rStage1a, c.rStage1b, c.rStage1c, c.rStage1d, c.rStage1e);
    gain2Db = stageGainDb (c.rStage2a, c.rStage2b, c.rStage2c, c.rStage2d, c.rStage2e);

    // The linear gains depend only on the dB figures, so they are worked out here rather than per sample.
    stageGain1 = gain1Db > -100.0 ? exp10 (0.05 * gain1Db) : 0.0;
    stageGain2 = gain2Db > -100.0 ? exp10 (0.05 * gain2Db) : 0.0;

    // The "Filth" pre-shaper uses the second stage's dB figure as a plain factor: it nearly always clips.
    envelopeDrive = static_cast<float> (gain2Db);
}

double PedalCircuit::stageGainDb (double a, double b, double c, double d, double e) noexcept
{
    const double p = 1.0 / (1.0 / b + 1.0 / a);
    const double q = 1.0 / (1.0 / e + 1.0 / d + 1.0 / a);
    const double x = p * q / c;
    const double gain = x / (x / a + 1.0) / d;

    if (gain > 0.0)
        return std::max (20.0 * std::log10 (gain), -100.0);

    return -100.0;
}

void PedalCircuit::setControls (float dist, float toneLow, float toneHigh, float newLevel) noexcept
{
    const CircuitComponents& c = components;

    // Dist taper: 0 -> 0, 0.5 -> 0.465, 1 -> 1.
    blend = static_cast<double> ((powf (0.005665402f, dist) * -1.0056977f + 1.0056977f) * dist);

    const double distLeg = (1.0 - blend) * c.rDistPot + c.rDriveGround;
    driveFactor = static_cast<double> (static_cast<float> (c.rDriveFeedback) / static_cast<float> (distLeg) + 1.0f);

    saturator.setCutoff (rcCutoff (c.rDriveGround, c.cDriveGround));
    envelopeWeight = static_cast<float> (blend) * 0.25f;
    level = static_cast<double> (newLevel) * 0.179;

    toneStack.setControls (components, toneRules, toneLow, toneHigh);
}

void PedalCircuit::setGains (float engineInputGain, float engineOutputGain) noexcept
{
    inputGain = engineInputGain;
    outputGain = engineOutputGain;
}

void PedalCircuit::armFadeIn() noexcept
{
    fadeInLength = static_cast<int> (std::nearbyint (sampleRate * 10.0 * 0.001));
    fadeInStep = 1.0f / static_cast<float> (fadeInLength);
    fadeInCounter = 0;
    fadeInActive = true;
}

void PedalCircuit::settleOnSilence() noexcept
{
    shaperA.settleOnSilence();
    shaperB.settleOnSilence();

    // The glide and the ramp would have run their course in silence. Left running, they shape the first note's
    // first milliseconds, which an impulse response after the circuit carries on for seconds.
    levelSmoother.state = levelSmoother.target;
    cancelFadeIn();
}

void PedalCircuit::cancelFadeIn() noexcept
{
    fadeInActive = false;
    fadeInLength = 0;
}

TptOnePole& PedalCircuit::onePole (OnePole which) noexcept
{
    switch (which)
    {
        case OnePole::inputCoupling:    return inputCoupling;
        case OnePole::stage1Coupling:   return stage1Coupling;
        case OnePole::stage2Coupling:   return stage2Coupling;
        case OnePole::driveCoupling:    return driveCoupling;
        case OnePole::driveFeedback:    return driveFeedback;
        case OnePole::saturator:        return saturator;
        case OnePole::post:             return post;
        case OnePole::envelopeHighPass: return envelopeHighPass;
        case OnePole::antiAlias:        break;
    }

    return antiAlias;
}

const TptOnePole& PedalCircuit::getOnePole (OnePole which) const noexcept
{
    return const_cast<PedalCircuit*> (this)->onePole (which);
}
