#pragma once

#include "CircuitTypes.h"
#include "DiodeShaper.h"
#include "OnePoleSmoother.h"
#include "ToneStack.h"
#include "filters/TptOnePole.h"

class DiodeTableBank;

/** One channel of the modelled distortion pedal, run at the design rate.

    The chain: input gain, two coupling high-passes, two transistor gain stages (their gains follow
    from the stage resistor networks), the envelope pre-shaper of the "Filth" variant, the Dist blend
    between one and two stages, the drive stage, a 19 kHz low-pass, a saturating one-pole, diode
    shaper A, a band-pass, diode shaper B, a post low-pass, the voicing bell of two variants, the tone
    stack, Level, the variant's make-up gain, a fade-in and the output gain.

    This class designs the stages (rates, component values, controls); the per-sample chain itself is
    PedalCircuit::Chain (PedalCircuitChain.h), written once on a lane type so that one circuit runs it
    alone and a stereo pair runs it on two lanes at once, with the same bits.

    The design is in single precision except where a stage says otherwise (stage gains, drive factor and
    the tone stack run in double); the engine runs the whole chain in double precision, with every
    coefficient that the design rounds to float kept unrounded, and its running state is kept in double.
    Nothing here allocates after construction: circuit switches point the diode shapers at tables
    prepared in a DiodeTableBank.
*/
class PedalCircuit
{
public:
    /** The one-pole filters of the chain, for inspection. */
    enum class OnePole
    {
        inputCoupling,      // HP1
        stage1Coupling,     // HP2
        stage2Coupling,     // HP3
        driveCoupling,      // HP9
        driveFeedback,      // LP8
        saturator,
        post,               // LP11
        envelopeHighPass,   // HP4, the "Filth" pre-shaper's 15 Hz high-pass
        antiAlias           // LP5, the 19 kHz low-pass in front of the saturator
    };

    PedalCircuit();

    /** Designs everything that depends on the rate, loads the given circuit type from tables built for
        this rate, restarts the level smoother and the tone stack from silence and arms the fade-in.
        The chain's one-pole states carry on. The bank must be built for designRate and stay alive and
        unchanged while this circuit runs.
    */
    void prepare (double designRate, int activeCircuitType, const DiodeTableBank& tablesForThisRate);

    /** Loads a variant: component values, diode tables (taken from the bank, no building), make-up
        target and the coefficients that follow from the values. Does not allocate.
    */
    void setCircuitType (int type, const DiodeTableBank& tablesForThisRate) noexcept;

    /** Derives the one-pole cut-offs and both stage gains from the component values. */
    void updateCoefficients() noexcept;

    /** Dist, Tone Low, Tone Hi and Level, all normalised 0..1. */
    void setControls (float dist, float toneLow, float toneHigh, float level) noexcept;

    /** Bypass Distortion: both stage gains become 1 and both diode shapers are skipped. */
    void setDistortionBypassed (bool shouldBeBypassed) noexcept { distortionBypassed = shouldBeBypassed; }

    /** The engine's linear input and output gains, applied at the two ends of the chain. */
    void setGains (float engineInputGain, float engineOutputGain) noexcept;

    /** Starts the 10 ms linear fade-in from silence (rounded to whole samples, ties to even). */
    void armFadeIn() noexcept;

    /** Ends a running fade-in at once (offline rendering and tests). */
    void cancelFadeIn() noexcept;

    /** Puts the circuit where a long silence leaves it with its current type: both diode shapers' DC blockers on
        their tables' offsets, the make-up gain at its target and the fade-in over. The filters rest at zero in
        silence, as they start. */
    void settleOnSilence() noexcept;

    const char* getName() const noexcept { return name; }
    int getCircuitType() const noexcept { return circuitType; }
    double getSampleRate() const noexcept { return sampleRate; }

    double getBlend() const noexcept { return blend; }
    double getDriveFactor() const noexcept { return driveFactor; }
    double getGain1Db() const noexcept { return gain1Db; }
    double getGain2Db() const noexcept { return gain2Db; }
    float getMakeUpTarget() const noexcept { return levelSmoother.target; }
    bool usesShaperA() const noexcept { return shaperAMode >= 1; }
    bool isFadeInActive() const noexcept { return fadeInActive; }
    int getFadeInLength() const noexcept { return fadeInLength; }
    const TptOnePole& getOnePole (OnePole which) const noexcept;
    const ToneStack& getToneStack() const noexcept { return toneStack; }

    /** Runs a block of this circuit's channel through the chain, in place, in the chain's block passes. */
    void processBlock (float* samples, int numSamples) noexcept;

    /** One sample through the chain, stage after stage: what the block passes (and the stereo pair) must
        reproduce bit for bit. */
    float processSample (float x) noexcept;

    /** Runs a block in place through the chain on a one-lane set with the given arithmetic (see
        PedalCircuitChain.h, which defines it): processBlock is processBlockAs<DoubleLane, EngineArithmetic> on
        float samples; the tests run the chain as designed and the chain in double this way. */
    template <typename LaneSet, typename Arithmetic>
    void processBlockAs (typename LaneSet::Float* samples, int numSamples) noexcept;

    /** Runs one block of a stereo pair through two circuits at once, one per lane of a SIMD register.

        Both lanes run the same chain as processBlock, with the same operations in the same order, so
        each channel comes out bit for bit as if it had run alone; only the diode table reads stay
        scalar per lane. When the two circuits differ in anything that steers the chain (circuit type,
        Bypass Distortion, a fade-in at another point), each channel runs through processBlock instead.
    */
    static void processPair (PedalCircuit& left, PedalCircuit& right,
                             float* leftSamples, float* rightSamples, int numSamples) noexcept;

    /** True when processPair can run these two circuits in lock step. */
    static bool canRunAsPair (const PedalCircuit& left, const PedalCircuit& right) noexcept;

private:
    template <typename LaneSet, typename Arithmetic>
    class Chain;

    TptOnePole& onePole (OnePole which) noexcept;
    static double stageGainDb (double a, double b, double c, double d, double e) noexcept;

    CircuitComponents components {};
    ToneStackRules toneRules;
    bool envelopePreShaper = false;

    double sampleRate = 44100.0;
    double blend = 0.0;
    double level = 0.0;
    double gain1Db = 0.0, gain2Db = 0.0;
    double stageGain1 = 0.0, stageGain2 = 0.0;   // 10^(gainDb / 20), worked out with the dB figures
    OnePoleSmoother levelSmoother;
    int shaperAMode = 2;
    int circuitType = 0;
    const char* name = "";
    bool distortionBypassed = false;

    float inputGain = 1.0f, outputGain = 1.0f;   // the engine sets both before processing

    TptOnePole inputCoupling, stage1Coupling, stage2Coupling, driveCoupling, driveFeedback, saturator, post;
    DiodeShaper shaperB, shaperA;

    double envelopeInput = 0.0, envelope = 0.0;
    double envelopeAttack = 0.0, envelopeRelease = 0.0;   // the coefficients the design rounds to float
    float envelopeDrive = 1.0f, envelopeWeight = 0.5f;
    TptOnePole envelopeHighPass;

    double driveFactor = 0.0;
    TptOnePole antiAlias;

    ToneStack toneStack;

    bool fadeInActive = false;
    int fadeInCounter = 0;
    int fadeInLength = 0;
    float fadeInStep = 0.0f;
};
