#pragma once

#include "CircuitTypes.h"

#include <array>
#include <cstddef>
#include <vector>

/** The merged diode-shaper tables of all nine circuit types for one design rate.

    Building the tables is slow (thousands of Newton solves) and allocates, so it happens in
    prepareToPlay or on the message thread; a circuit switch on the audio thread then only points
    the circuits' shapers at these tables. Each table is exactly what a shaper prepared for the
    same rate builds when it is given the type's diodes.

    The bank must stay alive and unchanged while any circuit reads from it.
*/
class DiodeTableBank
{
public:
    /** Builds the tables of every circuit type for a design rate (allocates; not for the audio thread). */
    void build (double designRate);

    bool isBuiltFor (double designRate) const noexcept;

    double getDesignRate() const noexcept { return builtRate; }

    const std::vector<float>& shaperATable (int type) const noexcept;
    const std::vector<float>& shaperBTable (int type) const noexcept;

    /** Puts other tables in place of a type's (tests and auditioning tools). */
    void replaceTables (int type, std::vector<float> newShaperATable, std::vector<float> newShaperBTable);

private:
    static std::size_t indexFor (int type) noexcept;

    bool built = false;
    double builtRate = 0.0;
    std::array<std::vector<float>, numCircuitTypes> shaperATables;
    std::array<std::vector<float>, numCircuitTypes> shaperBTables;
};
