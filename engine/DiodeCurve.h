#pragma once

#include "DiodeModel.h"

#include <vector>

/** The transfer curve of one resistor-diode clipper, solved point by point.

    The clipper is an antiparallel diode pair fed through the diode's series resistance from a
    trapezoidal RC low-pass (coefficient k). build() sweeps the input slowly from lo to hi, solving
    v = e - 2 k R Is sinh(v / (n Vt)) with Newton's method at each point. The low-pass state carries
    from one point to the next, so the first entries include the capacitor's charging transient.
*/
class DiodeCurve
{
public:
    DiodeModel diode { 5.4e-9, 1.951, 0.0278, 9300.0 };
    double g = 0.0;      // tan(pi fc / fs) of the low-pass, kept for reference
    double k = 0.0;      // g / (1 + g), the coefficient the solver uses
    double state = 0.0;  // the low-pass state
    double lo = -5.0;
    double hi = 5.0;
    int iterations = 0;
    int maxIterations = 100;
    std::vector<float> values;

    /** Solves the curve into values (allocates). */
    void build();

    /** Number of points a sweep over [rangeLow, rangeHigh] takes: 1100 for -5 to 5. */
    static int pointCount (double rangeLow, double rangeHigh) noexcept;
};
