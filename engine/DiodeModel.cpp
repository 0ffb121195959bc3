#include "DiodeModel.h"

#include <array>
#include <cmath>

namespace
{
    // The emission coefficients and thermal voltages (and the saturation currents of records 4 and 5)
    // were measured as single-precision figures; they are kept exactly as those floats.
    constexpr double widened (float value) noexcept { return static_cast<double> (value); }

    constexpr std::array<DiodeModel, numDiodeRecords> library {{
        { 5.4e-9,             widened (1.951f),   widened (0.0244f), 9300.0 },
        { 5.8e-9,             widened (1.9951f),  widened (0.0284f), 8900.0 },
        { 5.84e-9,            widened (1.94f),    widened (0.025f),  10.0 },
        { widened (9.93e-7f), widened (1.322f),   widened (0.0287f), 34000.0 },
        { widened (2e-7f),    widened (1.3f),     widened (0.0271f), 10.0 },
        { 1.721e-9,           widened (1.772f),   widened (0.0284f), 8900.0 },
        { 3.3e-8,             widened (2.1547f),  widened (0.0271f), 1700.0 },
        { 2.95e-8,            widened (1.96f),    widened (0.0271f), 0.0735 },
        { 2.96671e-13,        widened (1.82161f), widened (0.0271f), 0.00957677 },
    }};
}

DiodeModel diodeRecord (int recordNumber) noexcept
{
    if (recordNumber < 1 || recordNumber > numDiodeRecords)
        recordNumber = 1;

    return library[static_cast<std::size_t> (recordNumber - 1)];
}

double diodeVoltageAtCurrent (const DiodeModel& diode, double current) noexcept
{
    return std::log (current / diode.saturationCurrent) * (diode.emissionCoefficient * diode.thermalVoltage);
}

DiodeModel seriesDiode (const DiodeModel& first, const DiodeModel& second) noexcept
{
    const double oneMilliamp = 0.001;

    const double targetVoltage = std::log (oneMilliamp / first.saturationCurrent) * (first.emissionCoefficient * first.thermalVoltage)
                               + std::log (oneMilliamp / second.saturationCurrent) * (second.emissionCoefficient * second.thermalVoltage);

    const double n = (first.emissionCoefficient + second.emissionCoefficient) / 2.0;
    const double vt = (first.thermalVoltage + second.thermalVoltage) / 2.0;
    const double nVt = n * vt;

    // Start far below any real diode's saturation current (a voltage well above the target) and let
    // Newton's method on ln(1 mA / Is) * nVt walk it up until the voltage comes down to the target.
    double is = std::pow (first.saturationCurrent + second.saturationCurrent, 4.0);

    for (int step = 0; step < 1001; ++step)
    {
        const double logRatio = std::log (oneMilliamp / is);
        is = is - logRatio * nVt / (logRatio * nVt + nVt / oneMilliamp - nVt / is);

        if (std::log (oneMilliamp / is) * nVt - targetVoltage < 0.05)
            break;
    }

    return { is, n, vt, first.seriesResistance + second.seriesResistance };
}
