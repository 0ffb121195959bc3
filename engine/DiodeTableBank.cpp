#include "DiodeTableBank.h"

#include "CircuitTypes.h"
#include "DiodeShaper.h"

#include <utility>

static_assert (numCircuitTypes == 9, "the bank holds one pair of tables per circuit type");

void DiodeTableBank::build (double designRate)
{
    // One shaper prepared for the rate serves every type: a type's tables depend only on the curves'
    // low-pass coefficient (set by prepare) and the type's diodes, and setDiodes restarts each curve
    // discharged over the full range, exactly as a circuit-type change does.
    DiodeShaper shaper;
    shaper.prepare (designRate);

    for (int type = 0; type < numCircuitTypes; ++type)
    {
        const CircuitDiodes& diodes = circuitVariant (type).diodes;
        const std::size_t index = indexFor (type);

        shaper.setDiodes (makeDiode (diodes.shaperBPositive), makeDiode (diodes.shaperBNegative));
        shaperBTables[index] = shaper.table;

        shaper.setDiodes (makeDiode (diodes.shaperAPositive), makeDiode (diodes.shaperANegative));
        shaperATables[index] = shaper.table;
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
