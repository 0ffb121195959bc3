#pragma once

#include "CircuitTypes.h"
#include "filters/TrapezoidalSvf.h"

/** Bell settings of the tone stack for one position of the two tone controls. */
struct ToneStackDesign
{
    double lowFrequency = 0.0, lowQ = 0.0, lowGainDb = 0.0;
    double highAFrequency = 0.0, highAQ = 0.0;
    double highBFrequency = 0.0, highBQ = 0.0;
    double highGainDb = 0.0;
};

/** The tone controls' taper: a normalised control (0..1) to a potentiometer position (0..1).

    Steep at both ends and flat around the middle: (2^(4|a|) - 1) / 15 with the sign of a = 2t - 1,
    mapped back to 0..1.
*/
float toneControlPosition (float control) noexcept;

/** Works out the three bells for a variant and the two normalised tone controls.

    The low bell is a gyrator resonance whose resistance includes the Tone Low potentiometer; the two
    upper bells likewise include the Tone Hi potentiometer. Gains run from -15 dB up to the variant's
    maximum along the controls' taper.
*/
ToneStackDesign designToneStack (const CircuitComponents& components, const ToneStackRules& rules,
                                 float toneLowControl, float toneHighControl) noexcept;

/** The pedal's three-band tone stack with the optional voicing bell in front of it.

    All four bells run in double precision; the signal is rounded to float between them.
*/
class ToneStack
{
public:
    TrapezoidalSvf toneLow, toneHighA, toneHighB, voicing;

    /** Sets the rate, clears the states and gives the filters their neutral designs (0 dB bells at the
        mid-position frequencies) and the voicing bell its fixed 290 Hz cut.
    */
    void prepare (double designRate) noexcept;

    /** Redesigns the three tone bells; their states carry on. */
    void setControls (const CircuitComponents& components, const ToneStackRules& rules,
                      float toneLowControl, float toneHighControl) noexcept;

    /** Runs one sample through the voicing bell (when asked) and the three tone bells. */
    double process (float x, bool withVoicing) noexcept
    {
        const float voiced = withVoicing ? static_cast<float> (voicing.process (static_cast<double> (x))) : x;
        const float afterLow = static_cast<float> (toneLow.process (static_cast<double> (voiced)));
        const float afterHighA = static_cast<float> (toneHighA.process (static_cast<double> (afterLow)));
        return toneHighB.process (static_cast<double> (afterHighA));
    }
};
