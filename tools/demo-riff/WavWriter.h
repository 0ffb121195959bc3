#pragma once

#include <string>
#include <vector>

namespace ferrox::demoriff
{
/** Writes mono samples (full scale = 1, clipped beyond) as a 24-bit PCM WAV file.
    Returns false if the file could not be written. */
bool writeMono24BitWav (const std::string& path, const std::vector<double>& samples, int sampleRate);
} // namespace ferrox::demoriff
