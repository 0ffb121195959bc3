#pragma once

#include "DiodeCurve.h"
#include "filters/TptOnePole.h"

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
    /** The shaper's running part on a lane set (OneLane or TwoLanes): each lane reads its own shaper's table (the
        reads are scalar per lane), then all lanes run the DC blocker together. Made from the shapers with of() and
        handed back with storeIn(), which writes the DC blocker's state. The tables must stay as they are while the
        lanes run. */
    template <typename LaneSet>
    struct Lanes
    {
        using Float = typename LaneSet::Float;

        std::array<const float*, LaneSet::count> tables;
        std::array<int, LaneSet::count> sizes;
        std::array<float, LaneSet::count> low, high, scales;
        TptOnePole::Lanes<LaneSet> highPass;

        static Lanes of (const std::array<const DiodeShaper*, LaneSet::count>& shapers) noexcept
        {
            Lanes lanes;
            std::array<const TptOnePole*, LaneSet::count> blockers;

            for (size_t i = 0; i < shapers.size(); ++i)
            {
                const auto& table = shapers[i]->activeTable();
                lanes.tables[i] = table.data();
                lanes.sizes[i] = static_cast<int> (table.size());
                lanes.low[i] = static_cast<float> (shapers[i]->lo);
                lanes.high[i] = static_cast<float> (shapers[i]->hi);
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
            return mapLanes (x, [this] (float value, int lane)
            {
                const auto i = static_cast<size_t> (lane);
                return lookupIn (tables[i], sizes[i], low[i], high[i], scales[i], value);
            });
        }

        Float process (Float x) noexcept
        {
            const Float y = lookup (x);
            return y - highPass.lowpass (y);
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

    /** The table lookup alone, before the DC blocker. An empty table gives 0. */
    float lookup (float x) const noexcept
    {
        const auto& active = activeTable();
        const auto size = static_cast<int> (active.size());
        const auto low = static_cast<float> (lo), high = static_cast<float> (hi);
        return lookupIn (active.data(), size, low, high, scaleFor (size, low, high), x);
    }

    float process (float x) noexcept
    {
        auto lanes = Lanes<OneLane>::of ({ this });
        const float y = lanes.process (x);
        lanes.storeIn ({ this });
        return y;
    }

private:
    /** Table positions per unit of x, worked out once per block instead of once per sample (the same division,
        so the positions are the same to the bit). */
    static float scaleFor (int size, float low, float high) noexcept
    {
        return static_cast<float> (size - 1) / (high - low);
    }

    /** The linear interpolation between the two table entries around x, within [low, high]. */
    static float lookupIn (const float* t, int size, float low, float high, float scale, float x) noexcept
    {
        // Written so that a NaN lands on the low end instead of reaching the index conversion (and so
        // that the compiler can use branch-free min/max instructions).
        const float raisedToLow = x > low ? x : low;
        const float xc = raisedToLow < high ? raisedToLow : high;
        const float p = scale * (xc - low);
        const int j = static_cast<int> (p);

        const float a = (j >= 0 && j < size) ? t[static_cast<std::size_t> (j)] : 0.0f;
        const float b = (j + 1 >= 0 && j + 1 < size) ? t[static_cast<std::size_t> (j + 1)] : 0.0f;
        const float f = p - static_cast<float> (j);
        return a * (1.0f - f) + b * f;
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
