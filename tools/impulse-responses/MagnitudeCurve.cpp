/*
 * Builds and evaluates the monotone cubic described in MagnitudeCurve.h. The constructor validates
 * the points, caches their natural-log frequencies and derives one slope per point once. levelDbAt
 * then only finds the interval holding the frequency and blends that interval's two end levels and
 * slopes with the cubic Hermite basis. Slopes are in dB per unit of natural log frequency, the
 * same variable the interpolation runs over, so the two must stay consistent if either changes.
 */
#include "MagnitudeCurve.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace ferrox::irtool
{
MagnitudeCurve::MagnitudeCurve (std::vector<CurvePoint> curvePoints) : points (std::move (curvePoints))
{
    if (points.size() < 2)
        throw std::invalid_argument ("a magnitude curve needs at least two points");

    for (size_t i = 0; i < points.size(); ++i)
    {
        // Frequencies must strictly increase, so a duplicate is rejected; this also keeps every
        // width used as a divisor below non-zero.
        if (points[i].frequencyHz <= 0.0 || (i > 0 && points[i].frequencyHz <= points[i - 1].frequencyHz))
            throw std::invalid_argument ("magnitude curve points must be positive and increasing");
        logFrequencies.push_back (std::log (points[i].frequencyHz));
    }

    const size_t count = points.size();
    std::vector<double> secants (count - 1);
    for (size_t i = 0; i + 1 < count; ++i)
        secants[i] = (points[i + 1].levelDb - points[i].levelDb) / (logFrequencies[i + 1] - logFrequencies[i]);

    // Fritsch-Carlson: a zero slope where the secants change sign (a peak or a dip stays where
    // its point is), otherwise a weighted harmonic mean that keeps each piece monotone.
    // The end points take their piece's secant, which keeps the end pieces monotone as well.
    slopes.assign (count, 0.0);
    slopes.front() = secants.front();
    slopes.back() = secants.back();
    for (size_t i = 1; i + 1 < count; ++i)
    {
        const double before = secants[i - 1];
        const double after = secants[i];
        // A zero secant counts too and leaves the slope at 0, so a flat run of points, such as 0
        // dB from 200 Hz to 1 kHz, stays exactly flat between them.
        if (before * after <= 0.0)
            continue;

        const double widthBefore = logFrequencies[i] - logFrequencies[i - 1];
        const double widthAfter = logFrequencies[i + 1] - logFrequencies[i];
        const double weightBefore = 2.0 * widthAfter + widthBefore;
        const double weightAfter = widthAfter + 2.0 * widthBefore;
        // Weighted harmonic mean of the two secants; with equal widths both weights are three
        // widths and this reduces to 2 / (1 / before + 1 / after), e.g. secants 2 and 6 give 3,
        // below their arithmetic mean of 4.
        slopes[i] = (weightBefore + weightAfter) / (weightBefore / before + weightAfter / after);
    }
}

double MagnitudeCurve::levelDbAt (double frequencyHz) const
{
    // Holding the end levels here also means x below lies strictly inside the first and last log
    // frequency, so the search never lands on either end.
    if (frequencyHz <= points.front().frequencyHz)
        return points.front().levelDb;
    if (frequencyHz >= points.back().frequencyHz)
        return points.back().levelDb;

    const double x = std::log (frequencyHz);
    const auto upper = std::upper_bound (logFrequencies.begin(), logFrequencies.end(), x);
    // i is the last point at or below x; because x lies strictly between the ends, i runs from 0
    // to count - 2 and i + 1 is always valid.
    const size_t i = static_cast<size_t> (upper - logFrequencies.begin()) - 1;

    const double width = logFrequencies[i + 1] - logFrequencies[i];
    // t runs over [0, 1) within the interval; at t = 0 only h00 is 1, giving points[i].levelDb,
    // and at t = 1 only h01 is 1, giving the next point's level.
    const double t = (x - logFrequencies[i]) / width;
    const double t2 = t * t;
    const double t3 = t2 * t;

    // Cubic Hermite basis.
    const double h00 = 2.0 * t3 - 3.0 * t2 + 1.0;
    // The tangent terms are multiplied by width because slopes are per unit of log frequency while
    // t is per interval.
    const double h10 = t3 - 2.0 * t2 + t;
    const double h01 = -2.0 * t3 + 3.0 * t2;
    const double h11 = t3 - t2;

    return h00 * points[i].levelDb + h10 * width * slopes[i] + h01 * points[i + 1].levelDb
           + h11 * width * slopes[i + 1];
}
} // namespace ferrox::irtool
