#include "DiodeTableBank.h"

#include "CircuitTypes.h"
#include "DiodeShaper.h"

#include <utility>

namespace
{
    bool sameDiodes (DiodeChoice a, DiodeChoice b) noexcept
    {
        return a.first == b.first && a.second == b.second;
    }

    /** An earlier type whose shaper uses the same pair of diodes, or -1. */
    template <typename PairOf>
    int earlierTypeWithSamePair (int type, PairOf pairOf) noexcept
    {
        const auto wanted = pairOf (circuitVariant (type).diodes);

        for (int earlier = 0; earlier < type; ++earlier)
        {
            const auto candidate = pairOf (circuitVariant (earlier).diodes);

            if (sameDiodes (candidate.first, wanted.first) && sameDiodes (candidate.second, wanted.second))
                return earlier;
        }

        return -1;
    }
}

void DiodeTableBank::build (double designRate)
{
    // One shaper prepared for the rate serves every type: a type's tables depend only on the curves'
    // low-pass coefficient (set by prepare) and the type's diodes, and setDiodes restarts each curve
    // discharged over the full range, exactly as a circuit-type change does. Types that share a pair
    // of diodes share the result.
    DiodeShaper shaper;
    shaper.prepare (designRate);

    const auto shaperBPair = [] (const CircuitDiodes& d) { return std::make_pair (d.shaperBPositive, d.shaperBNegative); };
    const auto shaperAPair = [] (const CircuitDiodes& d) { return std::make_pair (d.shaperAPositive, d.shaperANegative); };

    for (int type = 0; type < numCircuitTypes; ++type)
    {
        const CircuitDiodes& diodes = circuitVariant (type).diodes;
        const std::size_t index = indexFor (type);

        if (const int earlier = earlierTypeWithSamePair (type, shaperBPair); earlier >= 0)
        {
            shaperBTables[index] = shaperBTables[indexFor (earlier)];
        }
        else
        {
            shaper.setDiodes (makeDiode (diodes.shaperBPositive), makeDiode (diodes.shaperBNegative));
            shaperBTables[index] = shaper.getOwnTable();
        }

        if (const int earlier = earlierTypeWithSamePair (type, shaperAPair); earlier >= 0)
        {
            shaperATables[index] = shaperATables[indexFor (earlier)];
        }
        else
        {
            shaper.setDiodes (makeDiode (diodes.shaperAPositive), makeDiode (diodes.shaperANegative));
            shaperATables[index] = shaper.getOwnTable();
        }
    }

    builtRate = designRate;
    built = true;
}

bool DiodeTableBank::isBuiltFor (double designRate) const noexcept
{
    return built && ! (builtRate < designRate) && ! (designRate < builtRate);
}

const std::vector<float>& DiodeTableBank::shaperATable (int type) const noexcept
{
    return shaperATables[indexFor (type)];
}

const std::vector<float>& DiodeTableBank::shaperBTable (int type) const noexcept
{
    return shaperBTables[indexFor (type)];
}

void DiodeTableBank::replaceTables (int type, std::vector<float> newShaperATable, std::vector<float> newShaperBTable)
{
    shaperATables[indexFor (type)] = std::move (newShaperATable);
    shaperBTables[indexFor (type)] = std::move (newShaperBTable);
}

std::size_t DiodeTableBank::indexFor (int type) noexcept
{
    return static_cast<std::size_t> (clampCircuitType (type));
}
