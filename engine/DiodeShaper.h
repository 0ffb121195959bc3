#pragma once

#include "DiodeCurve.h"
#include "filters/TptOnePole.h"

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
    double sampleRate = 44100.0;
    TptOnePole highPass;
    DiodeCurve positive;
    DiodeCurve negative;
    double lo = -5.0;
    double hi = 5.0;
    std::vector<float> table;

    /** Full preparation for a design rate: gives both curves the rate's low-pass coefficient, builds
        each with its current diode and then again with library record 1, and tunes the DC blocker.
        Allocates; this is the reference path that prepared tables are checked against.
    */
    void prepare (double rate);

    /** The real-time part of prepare(): the sample rate and the DC blocker, nothing else. */
    void prepareHighPass (double rate) noexcept;

    /** Loads two diodes the way a circuit-type change does: each curve starts discharged over -5..5,
        positive is built, then negative, and the two are merged into table. Allocates.
    */
    void setDiodes (const DiodeModel& positiveDiode, const DiodeModel& negativeDiode);

    /** Merges the positive and negative curves into table (allocates). */
    void build();

    /** Reads a table prepared elsewhere from now on. The table must outlive its use here. */
    void useTable (const std::vector<float>& preparedTable) noexcept { externalTable = &preparedTable; }

    /** Goes back to reading this shaper's own merged table. */
    void useOwnTable() noexcept { externalTable = nullptr; }

    const std::vector<float>& activeTable() const noexcept
    {
        return externalTable != nullptr ? *externalTable : table;
    }

    /** The table lookup alone, before the DC blocker. An empty table gives 0. */
    float lookup (float x) const noexcept
    {
        const std::vector<float>& t = activeTable();
        const int size = static_cast<int> (t.size());
        const float low = static_cast<float> (lo);
        const float high = static_cast<float> (hi);

        // Written so that a NaN lands on the low end instead of reaching the index conversion (and so
        // that the compiler can use branch-free min/max instructions).
        const float raisedToLow = x > low ? x : low;
        const float xc = raisedToLow < high ? raisedToLow : high;
        const float p = static_cast<float> (size - 1) / (high - low) * (xc - low);
        const int j = static_cast<int> (p);

        const float a = (j >= 0 && j < size) ? t[static_cast<std::size_t> (j)] : 0.0f;
        const float b = (j + 1 >= 0 && j + 1 < size) ? t[static_cast<std::size_t> (j + 1)] : 0.0f;
        const float f = p - static_cast<float> (j);
        return a * (1.0f - f) + b * f;
    }

    float process (float x) noexcept
    {
        const float y = lookup (x);
        return y - highPass.processLowpass (y);
    }

private:
    const std::vector<float>* externalTable = nullptr;
};
