// ferrox-demo-riff: synthesises the demo riff that the renderer's examples play through the pedal.
//
//     ferrox-demo-riff OUTPUT.wav
//
// Writes a mono, 24-bit, 44100 Hz take of a short metal riff on a synthetic guitar (plucked
// strings, palm-muted chugs, open power chords, a held note) with its peak at -6 dBFS. The
// result depends on nothing but this code: running it again gives the same file.

#include "RiffRenderer.h"
#include "RiffScore.h"
#include "WavWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf (stderr, "usage: ferrox-demo-riff OUTPUT.wav\n");
        return 2;
    }

    constexpr int sampleRate = 44100;
    constexpr double peakDbfs = -6.0;

    const auto samples = ferrox::demoriff::renderRiff (ferrox::demoriff::makeDemoRiff(), sampleRate, peakDbfs);

    const std::filesystem::path path (argv[1]);
    if (path.has_parent_path())
        std::filesystem::create_directories (path.parent_path());

    if (! ferrox::demoriff::writeMono24BitWav (path.string(), samples, sampleRate))
    {
        std::fprintf (stderr, "ferrox-demo-riff: could not write %s\n", path.string().c_str());
        return 1;
    }

    double peak = 0.0;
    double energy = 0.0;
    for (double sample : samples)
    {
        peak = std::max (peak, std::abs (sample));
        energy += sample * sample;
    }
    std::printf ("%s: %.2f s, mono 24-bit %d Hz, peak %.2f dBFS, RMS %.2f dBFS\n", path.string().c_str(),
                 static_cast<double> (samples.size()) / sampleRate, sampleRate, 20.0 * std::log10 (peak),
                 10.0 * std::log10 (energy / static_cast<double> (samples.size())));
    return 0;
}
