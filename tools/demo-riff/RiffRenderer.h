#pragma once

#include "RiffScore.h"

#include <vector>

namespace ferrox::demoriff
{
/** Renders a score to mono samples at the given rate, as a guitar straight into the recorder:
    every string a Karplus-Strong voice, strummed downwards, through a pickup-like top-end
    resonance, with the whole take normalised so its peak sits at peakDbfs. */
std::vector<double> renderRiff (const RiffScore& score, double sampleRate, double peakDbfs);
} // namespace ferrox::demoriff
