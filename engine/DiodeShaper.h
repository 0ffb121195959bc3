#pragma once

#include "DiodeCurve.h"
#include "filters/TptOnePole.h"
#include "lanes/EngineArithmetic.h"

#include <array>
#include <cstddef>
#include <vector>

/** A diode clipper read from a lookup table, followed by a 5 Hz DC blocker.

    The table merges two solved clipper curves, one for negative and one for positive input, so the
    two halves of the wave can clip through different diodes. The shaper reads either the table it
    merged itself (build()) or a table prepared elsewhere (useTable()), which is how circuits switch
    their clippers on the audio thread without building anything there.
*/
class DiodeShaper
{
public:
    /** The shaper's running part on a lane set: each lane reads its own shaper's table (the reads are scalar per
        lane, in the lane's precision), then all lanes run the DC blocker together. Made from the shapers with of()
        and handed back with storeIn(), which writes the DC blocker's state. The tables must stay as they are while
        the lanes run. */
    template <typename LaneSet>
    struct Lanes
    {
        using Float = typename LaneSet::Float;
        using Scalar = LaneScalar<Float>;

        std::array<const float*, LaneSet::count> tables;
        std::array<int, LaneSet::count> sizes;
        std::array<Scalar, LaneSet::count> low, high, scales;
        TptOnePole::Lanes<LaneSet> highPass;

        static Lanes of (const std::array<const DiodeShaper*, LaneSet::count>& shapers) noexcept
        {
            Lanes lanes;
            std::array<const TptOnePole*, LaneSet::count> blockers;

            for (size_t i = 0; i < shapers.size(); ++i)
            {
                const auto& table = shapers[i]->activeTable();

                // A table needs two entries to interpolate between; a shorter one reads as silence.
                static constexpr float silence[2] {};
                const bool usable = table.size() >= 2;
                lanes.tables[i] = usable ? table.data() : silence;
                lanes.sizes[i] = usable ? static_cast<int> (table.size()) : 2;

                lanes.low[i] = static_cast<Scalar> (shapers[i]->lo);
                lanes.high[i] = static_cast<Scalar> (shapers[i]->hi);
                lanes.scales[i] = scaleFor (lanes.sizes[i], lanes.low[i], lanes.high[i]);
                blockers[i] = &shapers[i]->highPass;
            }

            lanes.highPass = TptOnePole::Lanes<LaneSet>::of (blockers);
            return lanes;
        }

        void storeIn (const std::array<DiodeShaper*, LaneSet::count>& shapers) const noexcept
        {
            std::array<TptOnePole*, LaneSet::count> blockers;

            for (size_t i = 0; i < shapers.size(); ++i)
                blockers[i] = &shapers[i]->highPass;

            highPass.storeIn (blockers);
        }

        Float lookup (Float x) const noexcept
        {
           #if FERROX_LANES_SSE2
            if constexpr (std::is_same_v<Float, DoublePair>)
            {
                // Both lanes at once: the same operations as lookupIn, lane by lane, with only the four table
                // entries loaded one by one.
                const __m128d lowLanes = _mm_setr_pd (low[0], low[1]);
                const __m128d raisedToLow = _mm_max_pd (x.v, lowLanes);
                const __m128d xc = _mm_min_pd (raisedToLow, _mm_setr_pd (high[0], high[1]));
                const __m128d p = _mm_mul_pd (_mm_setr_pd (scales[0], scales[1]), _mm_sub_pd (xc, lowLanes));
                const __m128d lastStart = _mm_setr_pd (static_cast<double> (sizes[0] - 2), static_cast<double> (sizes[1] - 2));
                const __m128i j = _mm_cvttpd_epi32 (_mm_min_pd (p, lastStart));
                const __m128d f = _mm_sub_pd (p, _mm_cvtepi32_pd (j));
                const auto j0 = static_cast<std::size_t> (_mm_cvtsi128_si32 (j));
                const auto j1 = static_cast<std::size_t> (_mm_cvtsi128_si32 (_mm_shuffle_epi32 (j, 1)));
                const __m128d a = _mm_setr_pd (tables[0][j0], tables[1][j1]);
                const __m128d b = _mm_setr_pd (tables[0][j0 + 1], tables[1][j1 + 1]);
                return DoublePair (_mm_add_pd (_mm_mul_pd (a, _mm_sub_pd (_mm_set1_pd (1.0), f)), _mm_mul_pd (b, f)));
            }
            else
           #endif
            {
                return mapLanes (x, [this] (Scalar value, int lane)
                {
                    const auto i = static_cast<size_t> (lane);
                    return lookupIn (tables[i], sizes[i], low[i], high[i], scales[i], value);
                });
            }
        }

        /** The lookup and the DC blocker, whose low-pass is computed as the Arithmetic computes one-poles. */
        template <typename Arithmetic>
        Float process (Float x) noexcept
        {
            const Float y = lookup (x);
            return y - Arithmetic::lowpass (highPass, y);
        }
    };

    /** Full preparation for a design rate: gives both curves the rate's low-pass coefficient, builds
        each with its current diode and then again with library record 1, and tunes the DC blocker.
        Allocates; this is the reference path that prepared tables are checked against.
    */
    void prepare (double rate);

    /** The real-time part of prepare(): the sample rate and the DC blocker, nothing else. */
    void prepareHighPass (double rate) noexcept;

    /** Puts the DC blocker where a long silence at the shaper's input leaves it: holding the table's value at 0, so
        that the output is silent from the first sample instead of settling from the table's offset over the
        blocker's 30 ms. Reads the active table; does not allocate. */
    void settleOnSilence() noexcept;

    /** Loads two diodes the way a circuit-type change does: each curve starts discharged over -5..5,
        positive is built, then negative, and the two are merged into the shaper's own table. Allocates.
    */
    void setDiodes (const DiodeModel& positiveDiode, const DiodeModel& negativeDiode);

    /** Merges the positive and negative curves into the shaper's own table (allocates). */
    void build();

    /** Reads a table prepared elsewhere from now on. The table must outlive its use here. */
    void useTable (const std::vector<float>& preparedTable) noexcept { externalTable = &preparedTable; }

    /** Goes back to reading this shaper's own merged table. */
    void useOwnTable() noexcept { externalTable = nullptr; }

    /** The table being read: a prepared one, or the shaper's own. */
    const std::vector<float>& activeTable() const noexcept
    {
        return externalTable != nullptr ? *externalTable : table;
    }

    /** The table merged by build() or setDiodes(). */
    const std::vector<float>& getOwnTable() const noexcept { return table; }

    const DiodeCurve& getPositiveCurve() const noexcept { return positive; }
    const DiodeCurve& getNegativeCurve() const noexcept { return negative; }
    double getSampleRate() const noexcept { return sampleRate; }

    /** The table lookup alone, before the DC blocker, in double precision as the engine reads it. A table of
        fewer than two entries gives 0. */
    double lookup (double x) const noexcept
    {
        return Lanes<DoubleLane>::of ({ this }).lookup (x);
    }

    /** The lookup and the DC blocker, in double precision as the engine runs them. */
    double process (double x) noexcept
    {
        auto lanes = Lanes<DoubleLane>::of ({ this });
        const double y = lanes.template process<EngineArithmetic> (x);
        lanes.storeIn ({ this });
        return y;
    }

private:
    /** Table positions per unit of x, worked out once per block instead of once per sample (the same division,
        so the positions are the same to the bit). */
    template <typename Scalar>
    static Scalar scaleFor (int size, Scalar low, Scalar high) noexcept
    {
        return static_cast<Scalar> (size - 1) / (high - low);
    }

    /** The linear interpolation between the two table entries around x, within [low, high], in the precision of
        Scalar (float for the circuit as designed, double for the engine). The table has at least two entries. */
    template <typename Scalar>
    static Scalar lookupIn (const float* t, int size, Scalar low, Scalar high, Scalar scale, Scalar x) noexcept
    {
        // Written so that a NaN lands on the low end instead of reaching the index conversion (and so
        // that the compiler can use branch-free min/max instructions).
        const Scalar raisedToLow = x > low ? x : low;
        const Scalar xc = raisedToLow < high ? raisedToLow : high;
        const Scalar p = scale * (xc - low);

        // At the top end (p = size - 1) the pair below is taken with f = 1, which gives the last entry exactly
        // as the last entry with f = 0 would, without reading past the table.
        const auto lastStart = static_cast<Scalar> (size - 2);
        const int j = static_cast<int> (p < lastStart ? p : lastStart);

        const auto a = static_cast<Scalar> (t[static_cast<std::size_t> (j)]);
        const auto b = static_cast<Scalar> (t[static_cast<std::size_t> (j) + 1]);
        const Scalar f = p - static_cast<Scalar> (j);
        return a * (Scalar (1) - f) + b * f;
    }

    double sampleRate = 44100.0;
    TptOnePole highPass;
    DiodeCurve positive;
    DiodeCurve negative;
    double lo = -5.0;
    double hi = 5.0;
    std::vector<float> table;
    const std::vector<float>* externalTable = nullptr;
};
