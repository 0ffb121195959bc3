#pragma once

#include "DiodeModel.h"

/** Resistor and capacitor values of one pedal variant (ohms and farads), plus the tone stack's
    fixed figures. The names match the roles they play in PedalCircuit and ToneStack.
*/
struct CircuitComponents
{
    double rInput, cInput;
    double cStage1, rStage1a, rStage1b, rStage1c, rStage1d, rStage1e;
    double cStage2, rStage2a, rStage2b, rStage2c, rStage2d, rStage2e;
    double rDriveFeedback, cDriveFeedback, rDriveGround, cDriveGround;
    double rDistPot;
    double rCoupling, cCoupling;
    double rPost, cPost;

    double rLowPot, rLowSeries, rLowGyrator, cLowA, cLowB;
    double rHighPot;
    double rHighA1, rHighA2, cHighA1, cHighA2;
    double rHighB1, rHighB2, cHighB1, cHighB2;
    double lowBandQ;
    double lowMaxGainDb, highMaxGainDb;
    double fixedHighAFrequency, fixedHighAQ, fixedHighBFrequency, fixedHighBQ;
};

/** A clipper diode of a circuit: one library record, or two records in series when second is not 0. */
struct DiodeChoice
{
    int first = 1;
    int second = 0;
};

/** The diodes of a circuit's two shapers, each with its positive and negative half. */
struct CircuitDiodes
{
    DiodeChoice shaperBPositive, shaperBNegative;
    DiodeChoice shaperAPositive, shaperANegative;
};

/** The tone stack's special cases of a variant. */
struct ToneStackRules
{
    bool voicingBell = false;        // the fixed 290 Hz cut before the tone stack
    bool fixedUpperBells = false;    // upper bells at fixed frequencies and Qs, Tone Hi sets only their gain
    bool flat = false;               // every bell at 0 dB whatever the controls
    bool lowQFromPot = false;        // the low bell's Q follows the Tone Low potentiometer
};

/** The impulse response a variant ends with, after the circuits and the oversampler. */
enum class CircuitImpulseResponse
{
    none,
    responseA,
    responseB
};

/** One of the nine pedal variants selected by Circuit Type. */
struct CircuitType
{
    const char* name;
    int shaperAMode;                 // diode shaper A runs when this is 1 or more
    float makeUpExponent;            // make-up gain = 10^makeUpExponent
    bool envelopePreShaper;          // the envelope-driven clipper between the gain stages and the Dist blend
    bool pinsToneControls;           // the variant has no tone controls: both stand at their maximum while it is active
    CircuitImpulseResponse impulseResponse;
    ToneStackRules toneRules;
    CircuitDiodes diodes;
    CircuitComponents components;
};

constexpr int numCircuitTypes = 9;

/** Brings a Circuit Type into 0 to 8. */
constexpr int clampCircuitType (int type) noexcept
{
    return type < 0 ? 0 : (type >= numCircuitTypes ? numCircuitTypes - 1 : type);
}

/** The variant for a Circuit Type of 0 to 8 (values outside are brought into that range). */
const CircuitType& circuitVariant (int type) noexcept;

/** The linear make-up gain of a variant (10^exponent in single precision). */
float makeUpGain (const CircuitType& circuitType) noexcept;

/** The diode a choice stands for: a library record, or the series combination of two records. */
DiodeModel makeDiode (DiodeChoice choice) noexcept;
