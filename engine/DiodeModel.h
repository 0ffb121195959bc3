#pragma once

/** The four numbers that describe a clipping diode in the clipper equation.

    saturationCurrent (Is, amperes), emissionCoefficient (n), thermalVoltage (Vt, volts) and
    seriesResistance (R, ohms: the resistance in series with the diode pair).
*/
struct DiodeModel
{
    double saturationCurrent = 0.0;
    double emissionCoefficient = 0.0;
    double thermalVoltage = 0.0;
    double seriesResistance = 0.0;
};

/** Number of diodes in the library; records are numbered 1 to numDiodeRecords. */
constexpr int numDiodeRecords = 9;

/** Returns library record 1 to 9 (a number outside that range gives record 1). */
DiodeModel diodeRecord (int recordNumber) noexcept;

/** An equivalent single diode for two diodes in series.

    Its saturation current is solved so that its voltage at 1 mA comes close to the sum of the two
    diodes' voltages there (it stops at the first step that lands less than 50 mV above that sum, so
    it usually ends somewhat below it); n and Vt are averaged and the resistances add.
*/
DiodeModel seriesDiode (const DiodeModel& first, const DiodeModel& second) noexcept;

/** Voltage across a diode that carries the given current: ln(current / Is) * n * Vt. */
double diodeVoltageAtCurrent (const DiodeModel& diode, double current) noexcept;
