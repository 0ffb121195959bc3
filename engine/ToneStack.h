#pragma once

#include "CircuitTypes.h"
#include "filters/TrapezoidalSvf.h"
#include "lanes/EngineArithmetic.h"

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

    All four bells run in double precision. The circuit as designed rounds the signal to float between them; the
    engine, which runs the whole chain in double, does not.
*/
class ToneStack
{
public:
    /** The four bells' running part on a lane set; see TrapezoidalSvf::Lanes. */
    template <typename LaneSet>
    struct Lanes
    {
        using Float = typename LaneSet::Float;
        using Double = typename LaneSet::Double;
        using Bell = TrapezoidalSvf::Lanes<LaneSet>;

        Bell toneLow, toneHighA, toneHighB, voicing;

        static Lanes of (const std::array<const ToneStack*, LaneSet::count>& stacks) noexcept
        {
            const auto bellsOf = [&] (TrapezoidalSvf ToneStack::* bell)
            {
                std::array<const TrapezoidalSvf*, LaneSet::count> bells;

                for (size_t i = 0; i < stacks.size(); ++i)
                    bells[i] = &(stacks[i]->*bell);

                return Bell::of (bells);
            };

            return { bellsOf (&ToneStack::toneLow), bellsOf (&ToneStack::toneHighA),
                     bellsOf (&ToneStack::toneHighB), bellsOf (&ToneStack::voicing) };
        }

        void storeIn (const std::array<ToneStack*, LaneSet::count>& stacks) const noexcept
        {
            const auto store = [&] (const Bell& lanes, TrapezoidalSvf ToneStack::* bell)
            {
                std::array<TrapezoidalSvf*, LaneSet::count> bells;

                for (size_t i = 0; i < stacks.size(); ++i)
                    bells[i] = &(stacks[i]->*bell);

                lanes.storeIn (bells);
            };

            store (toneLow, &ToneStack::toneLow);
            store (toneHighA, &ToneStack::toneHighA);
            store (toneHighB, &ToneStack::toneHighB);
            store (voicing, &ToneStack::voicing);
        }

        /** The voicing bell (when asked), then the low bell and the two upper bells, each computed as the
            Arithmetic computes a bell (EngineArithmetic for the engine). */
        template <typename Arithmetic>
        Double process (Float x, bool withVoicing) noexcept
        {
            const auto bell = [] (Bell& filter, Float input) { return Arithmetic::bell (filter, LaneSet::widen (input)); };
            const Float voiced = withVoicing ? LaneSet::narrow (bell (voicing, x)) : x;
            const Float afterLow = LaneSet::narrow (bell (toneLow, voiced));
            const Float afterHighA = LaneSet::narrow (bell (toneHighA, afterLow));
            return bell (toneHighB, afterHighA);
        }
    };

    /** Sets the rate, clears the states and gives the filters their neutral designs (0 dB bells at the
        mid-position frequencies) and the voicing bell its fixed 290 Hz cut.
    */
    void prepare (double designRate) noexcept;

    /** Redesigns the three tone bells; their states carry on. */
    void setControls (const CircuitComponents& components, const ToneStackRules& rules,
                      float toneLowControl, float toneHighControl) noexcept;

    /** Runs one sample through the voicing bell (when asked) and the three tone bells, as the engine does. */
    double process (double x, bool withVoicing) noexcept
    {
        auto lanes = Lanes<DoubleLane>::of ({ this });
        const double y = lanes.template process<EngineArithmetic> (x, withVoicing);
        lanes.storeIn ({ this });
        return y;
    }

private:
    TrapezoidalSvf toneLow, toneHighA, toneHighB, voicing;
};
