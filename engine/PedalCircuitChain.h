#pragma once

#include "PedalCircuit.h"
#include "lanes/EngineArithmetic.h"

#include <algorithm>
#include <array>

/**
    The pedal circuit's per-sample chain, written once for any lane set and any arithmetic.

    The lane set (lanes/SampleLanes.h) says what the samples are: the engine runs one circuit on DoubleLane and the
    two circuits of a stereo pair side by side on DoublePairLanes, one per lane; OneLane runs the chain as designed,
    in single precision where the design says so. The Arithmetic says how tanh, the saturator's output and the
    bells are computed: EngineArithmetic for the engine; the tests bring the circuit's original arithmetic, which on
    OneLane gives the float chain's bits, and on DoubleLane the chain entirely in double precision that the engine
    is held to.

    A chain is made for one block: it takes the running state and the block's settings of its circuits into
    registers, processes the block sample by sample, and storeState() writes the running state back. Every stage
    keeps its order of operations whichever lane set runs it, so a circuit comes out bit for bit the same alone or
    in a pair. The stages' math lives in their own classes (TptOnePole::Lanes and so on).
*/
template <typename LaneSet, typename Arithmetic>
class PedalCircuit::Chain
{
public:
    using Float = typename LaneSet::Float;
    using Double = typename LaneSet::Double;
    static constexpr std::size_t numLanes = LaneSet::count;
    using Circuits = std::array<PedalCircuit*, numLanes>;

    /** Takes one circuit per lane. Circuits run together must agree on which stages run (canRunAsPair). */
    explicit Chain (const Circuits& circuitsToRun) noexcept;

    /** Writes the running state back into the circuits. */
    void storeState() const noexcept;

    /** One sample of every lane through the pedal, from the input gain to the output gain. */
    Float process (Float input) noexcept
    {
        return toOutput (throughShapers (saturate (toSaturator (input))));
    }

    /** A block of samples, read with load (index) and written with store (index, value), in chunks that each take
        three passes: the stages up to the saturator's input; the saturating one-pole with its input's tanh and, a
        few samples behind it, the diode shapers and the filters around them; then the tone stack and the output
        stage. The saturator's feedback path is the one long recursion of the chain, and the shapers of earlier
        samples, which do not wait for it, fill its waiting time; the other passes have only short recursions, so
        the processor overlaps many of their samples. Every sample sees exactly the operations of process().
    */
    template <typename Load, typename Store>
    void processBlock (int numSamples, Load&& load, Store&& store) noexcept
    {
        constexpr int chunkSize = 64, shaperLag = 4;
        Float values[chunkSize];

        for (int start = 0; start < numSamples; start += chunkSize)
        {
            const int length = std::min (chunkSize, numSamples - start);
            const int lead = std::min (shaperLag, length);

            for (int i = 0; i < length; ++i)
                values[i] = toSaturator (load (start + i));

            for (int i = 0; i < lead; ++i)
                values[i] = saturate (values[i]);

            for (int i = lead; i < length; ++i)
            {
                values[i] = saturate (values[i]);
                values[i - shaperLag] = throughShapers (values[i - shaperLag]);
            }

            for (int i = length - lead; i < length; ++i)
                values[i] = throughShapers (values[i]);

            for (int i = 0; i < length; ++i)
                store (start + i, toOutput (values[i]));
        }
    }

private:
    using OnePole = TptOnePole::Lanes<LaneSet>;
    using Saturator = typename Arithmetic::template Saturator<Float>;

    static Double widen (Float x) noexcept  { return LaneSet::widen (x); }
    static Float narrow (Double x) noexcept { return LaneSet::narrow (x); }

    static Float lowpass (OnePole& filter, Float x) noexcept  { return Arithmetic::lowpass (filter, x); }
    static Float highpass (OnePole& filter, Float x) noexcept { return x - Arithmetic::lowpass (filter, x); }

    /** From the input gain to the saturator's input: the gain stages, the Dist blend, the drive stage and the
        19 kHz low-pass. */
    Float toSaturator (Float input) noexcept
    {
        const Float coupled = highpass (stage1Coupling, highpass (inputCoupling, input * inputGain));
        const Float afterStage1 = firstGainStage (coupled);
        Double afterStage2 = secondGainStage (afterStage1);

        if (envelopePreShaperOn)
            afterStage2 = envelopePreShaper (afterStage2);

        return lowpass (antiAlias, driveStage (distBlend (afterStage2, afterStage1)));
    }

    /** The diode shapers and the filters around them, up to the tone stack's input. */
    Float throughShapers (Float clipped) noexcept
    {
        if (shaperAOn)
            clipped = shaperA.template process<Arithmetic> (clipped);

        Float bandPassed = highpass (driveCoupling, lowpass (driveFeedback, clipped));

        if (shaperBOn)
            bandPassed = shaperB.template process<Arithmetic> (bandPassed);

        return lowpass (post, bandPassed);
    }

    /** The output ramp after a prepare or a circuit change: one counter for all lanes. */
    struct FadeIn
    {
        bool active;
        int counter;
        int length;
        float step;

        float next() noexcept
        {
            if (! active)
                return 1.0f;

            ++counter;

            if (counter >= length)
            {
                active = false;
                length = 0;
            }

            return static_cast<float> (counter) * step;
        }
    };

    /** The first transistor stage's gain, in double and back (1 while Bypass Distortion is on). */
    Float firstGainStage (Float x) const noexcept
    {
        return narrow (widen (x) * firstStageGain);
    }

    /** The second stage's coupling high-pass and gain; its output stays in double until the Dist blend. */
    Double secondGainStage (Float afterStage1) noexcept
    {
        return widen (highpass (stage2Coupling, afterStage1)) * secondStageGain;
    }

    /** The "Filth" pre-shaper: an envelope follower (1 ms attack, 150 ms release) pushes the signal into a hard
        limit at +-4.2, and a 15 Hz high-pass removes the offset that leaves. */
    Double envelopePreShaper (Double afterStage2) noexcept
    {
        const Float y = narrow (afterStage2);
        const Float magnitude = magnitudeOf (y);
        envelopeInput = magnitude;
        envelope = (envelope - magnitude) * selectGreater (magnitude, envelope, envelopeAttack, envelopeRelease) + magnitude;

        using Scalar = LaneScalar<Float>;
        const Float z = limitTo ((envelope * Float (0.8f) * envelopeWeight + y) * envelopeDrive, Scalar (-4.2f), Scalar (4.2f));
        return widen (highpass (envelopeHighPass, z));
    }

    /** Dist fades from the signal after one gain stage to the signal after two. */
    Float distBlend (Double afterStage2, Float afterStage1) const noexcept
    {
        return narrow (afterStage2) * blend + afterStage1 * oneMinusBlend;
    }

    Float driveStage (Float x) const noexcept
    {
        return narrow (widen (x) * driveFactor);
    }

    /** The saturating one-pole: a low-pass of tanh (v) whose feedback is scaled by tanh (b) / b at the linear
        estimate b = a / (1 + g), where a = state + g tanh (v); the stage passes its input minus that low-pass,
        whose output y = a / (1 + g tanh (b) / b) the Arithmetic's Saturator works out. */
    Float saturate (Float v) noexcept
    {
        return v - saturator.next (Arithmetic::tanhOf (v));
    }

    /** The tone stack and the output stage. */
    Float toOutput (Float shaped) noexcept
    {
        return outputStage (toneStack.template process<Arithmetic> (shaped, voicingOn));
    }

    /** Level, the circuit type's make-up gain (gliding), the fade-in ramp and the engine's output gain. */
    Float outputStage (Double toned) noexcept
    {
        levelSmoother.step();
        const Float levelled = narrow (level * widen (narrow (toned)));
        const Float ramp (fadeIn.next());
        return ramp * (levelSmoother.state * levelled) * outputGain;
    }

    template <typename Stage>
    std::array<const Stage*, numLanes> stagesOf (Stage PedalCircuit::* stage) const noexcept
    {
        std::array<const Stage*, numLanes> stages;

        for (size_t i = 0; i < stages.size(); ++i)
            stages[i] = &(circuits[i]->*stage);

        return stages;
    }

    template <typename Stage>
    std::array<Stage*, numLanes> writableStagesOf (Stage PedalCircuit::* stage) const noexcept
    {
        std::array<Stage*, numLanes> stages;

        for (size_t i = 0; i < stages.size(); ++i)
            stages[i] = &(circuits[i]->*stage);

        return stages;
    }

    template <typename Lanes, typename ValueOfCircuit>
    Lanes lanesOf (ValueOfCircuit&& valueOf) const noexcept
    {
        return makeLanes<Lanes> ([&] (int i) { return valueOf (*circuits[(size_t) i]); });
    }

    Circuits circuits;

    // Which stages run: the same for every lane
    bool envelopePreShaperOn, shaperAOn, shaperBOn, voicingOn;

    // The block's settings
    Float inputGain, outputGain;
    Double firstStageGain, secondStageGain;
    Float blend, oneMinusBlend;
    Double driveFactor, level;
    Float envelopeAttack, envelopeRelease, envelopeWeight, envelopeDrive;

    // The running state, in chain order
    OnePole inputCoupling, stage1Coupling, stage2Coupling;
    Float envelopeInput, envelope;
    OnePole envelopeHighPass, antiAlias;
    Saturator saturator;
    DiodeShaper::Lanes<LaneSet> shaperA;
    OnePole driveFeedback, driveCoupling;
    DiodeShaper::Lanes<LaneSet> shaperB;
    OnePole post;
    ToneStack::Lanes<LaneSet> toneStack;
    OnePoleSmoother::Lanes<LaneSet> levelSmoother;
    FadeIn fadeIn;
};

//==============================================================================
template <typename LaneSet, typename Arithmetic>
PedalCircuit::Chain<LaneSet, Arithmetic>::Chain (const Circuits& circuitsToRun) noexcept
    : circuits (circuitsToRun)
{
    const PedalCircuit& first = *circuits[0];
    const bool bypassed = first.distortionBypassed;

    envelopePreShaperOn = first.envelopePreShaper;
    shaperAOn = first.shaperAMode >= 1 && ! bypassed;
    shaperBOn = ! bypassed;
    voicingOn = first.toneRules.voicingBell;

    inputGain = lanesOf<Float> ([] (const PedalCircuit& c) { return c.inputGain; });
    outputGain = lanesOf<Float> ([] (const PedalCircuit& c) { return c.outputGain; });
    firstStageGain = lanesOf<Double> ([] (const PedalCircuit& c) { return c.distortionBypassed ? 1.0 : c.stageGain1; });
    secondStageGain = lanesOf<Double> ([] (const PedalCircuit& c) { return c.distortionBypassed ? 1.0 : c.stageGain2; });
    blend = lanesOf<Float> ([] (const PedalCircuit& c) { return static_cast<float> (c.blend); });
    oneMinusBlend = lanesOf<Float> ([] (const PedalCircuit& c) { return designValue<Float> (1.0f - static_cast<float> (c.blend), 1.0 - c.blend); });
    driveFactor = lanesOf<Double> ([] (const PedalCircuit& c) { return c.driveFactor; });
    level = lanesOf<Double> ([] (const PedalCircuit& c) { return c.level; });
    envelopeAttack = lanesOf<Float> ([] (const PedalCircuit& c) { return c.envelopeAttack; });
    envelopeRelease = lanesOf<Float> ([] (const PedalCircuit& c) { return c.envelopeRelease; });
    envelopeWeight = lanesOf<Float> ([] (const PedalCircuit& c) { return c.envelopeWeight; });
    envelopeDrive = lanesOf<Float> ([] (const PedalCircuit& c) { return c.envelopeDrive; });

    inputCoupling = OnePole::of (stagesOf (&PedalCircuit::inputCoupling));
    stage1Coupling = OnePole::of (stagesOf (&PedalCircuit::stage1Coupling));
    stage2Coupling = OnePole::of (stagesOf (&PedalCircuit::stage2Coupling));
    envelopeInput = lanesOf<Float> ([] (const PedalCircuit& c) { return c.envelopeInput; });
    envelope = lanesOf<Float> ([] (const PedalCircuit& c) { return c.envelope; });
    envelopeHighPass = OnePole::of (stagesOf (&PedalCircuit::envelopeHighPass));
    antiAlias = OnePole::of (stagesOf (&PedalCircuit::antiAlias));
    const auto saturatorPole = OnePole::of (stagesOf (&PedalCircuit::saturator));
    saturator = Saturator::of (saturatorPole.g, saturatorPole.h, saturatorPole.state);
    shaperA = DiodeShaper::Lanes<LaneSet>::of (stagesOf (&PedalCircuit::shaperA));
    driveFeedback = OnePole::of (stagesOf (&PedalCircuit::driveFeedback));
    driveCoupling = OnePole::of (stagesOf (&PedalCircuit::driveCoupling));
    shaperB = DiodeShaper::Lanes<LaneSet>::of (stagesOf (&PedalCircuit::shaperB));
    post = OnePole::of (stagesOf (&PedalCircuit::post));
    toneStack = ToneStack::Lanes<LaneSet>::of (stagesOf (&PedalCircuit::toneStack));
    levelSmoother = OnePoleSmoother::Lanes<LaneSet>::of (stagesOf (&PedalCircuit::levelSmoother));
    fadeIn = { first.fadeInActive, first.fadeInCounter, first.fadeInLength, first.fadeInStep };
}

template <typename LaneSet, typename Arithmetic>
void PedalCircuit::Chain<LaneSet, Arithmetic>::storeState() const noexcept
{
    inputCoupling.storeIn (writableStagesOf (&PedalCircuit::inputCoupling));
    stage1Coupling.storeIn (writableStagesOf (&PedalCircuit::stage1Coupling));
    stage2Coupling.storeIn (writableStagesOf (&PedalCircuit::stage2Coupling));
    envelopeHighPass.storeIn (writableStagesOf (&PedalCircuit::envelopeHighPass));
    antiAlias.storeIn (writableStagesOf (&PedalCircuit::antiAlias));
    auto saturatorPole = OnePole::of (stagesOf (&PedalCircuit::saturator));
    saturatorPole.state = saturator.state();
    saturatorPole.storeIn (writableStagesOf (&PedalCircuit::saturator));
    shaperA.storeIn (writableStagesOf (&PedalCircuit::shaperA));
    driveFeedback.storeIn (writableStagesOf (&PedalCircuit::driveFeedback));
    driveCoupling.storeIn (writableStagesOf (&PedalCircuit::driveCoupling));
    shaperB.storeIn (writableStagesOf (&PedalCircuit::shaperB));
    post.storeIn (writableStagesOf (&PedalCircuit::post));
    toneStack.storeIn (writableStagesOf (&PedalCircuit::toneStack));
    levelSmoother.storeIn (writableStagesOf (&PedalCircuit::levelSmoother));

    for (size_t i = 0; i < circuits.size(); ++i)
    {
        PedalCircuit& circuit = *circuits[i];
        circuit.envelopeInput = laneOf (envelopeInput, static_cast<int> (i));
        circuit.envelope = laneOf (envelope, static_cast<int> (i));
        circuit.fadeInActive = fadeIn.active;
        circuit.fadeInCounter = fadeIn.counter;
        circuit.fadeInLength = fadeIn.length;
    }
}

//==============================================================================
template <typename LaneSet, typename Arithmetic>
void PedalCircuit::processBlockAs (typename LaneSet::Float* samples, int numSamples) noexcept
{
    static_assert (LaneSet::count == 1, "one circuit, one lane");

    Chain<LaneSet, Arithmetic> chain ({ this });
    chain.processBlock (numSamples, [samples] (int n) { return samples[n]; },
                        [samples] (int n, typename LaneSet::Float y) { samples[n] = y; });
    chain.storeState();
}
