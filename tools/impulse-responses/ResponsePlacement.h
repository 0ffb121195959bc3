#pragma once

#include <cstddef>
#include <vector>

namespace ferrox::irtool
{
/** Moves a response by a fraction of a sample (positive = earlier) through its spectrum.

    The response is treated as one period of a circular signal, so content moved before frame 0
    wraps to the end, where placeResponse picks it up again.
*/
std::vector<double> shiftByFraction (const std::vector<double>& response, double samplesEarlier);

/** Where the main lobe of a response really peaks, between frames: the vertex of the parabola
    through the largest absolute sample and its two neighbours. */
double findSubSamplePeak (const std::vector<double>& response);

/** Cuts a circular response into a file-length one whose frame 0 of the circle lands on
    onsetFrame; the frames before it take the end of the circle (the wrapped pre-ringing). */
std::vector<double> placeResponse (const std::vector<double>& circularResponse, std::size_t onsetFrame,
                                   std::size_t lengthInFrames);
} // namespace ferrox::irtool
