#pragma once

#include <vector>

namespace ferrox::irtool
{
/** A point of a designed magnitude response: a frequency in Hz and a level in dB. */
struct CurvePoint
{
    double frequencyHz;
    double levelDb;
};

/** A smooth magnitude response through a list of points.

    Between points the level is a monotone cubic (Fritsch-Carlson) in dB over log-frequency, so
    the curve never overshoots: a point that is a local peak or dip of the list stays the peak or
    dip of the curve, which is what lets the designs pin a figure at a frequency exactly. Below
    the first point and above the last one the level is held.
*/
class MagnitudeCurve
{
public:
    /** The points must be sorted by frequency, with at least two of them, all above 0 Hz. */
    explicit MagnitudeCurve (std::vector<CurvePoint> points);

    double levelDbAt (double frequencyHz) const;

    const std::vector<CurvePoint>& getPoints() const noexcept { return points; }

private:
    std::vector<CurvePoint> points;
    std::vector<double> logFrequencies;
    std::vector<double> slopes; // dB per unit of log-frequency at each point
};
} // namespace ferrox::irtool
