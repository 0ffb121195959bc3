// ferrox-ir-generator: designs the plug-in's two impulse responses and writes them as WAV files.
//
//     ferrox-ir-generator OUTPUT_FOLDER
//
// Writes ImpulseResponseA.wav and ImpulseResponseB.wav into OUTPUT_FOLDER, prints the figures it
// measures on the written samples and exits non-zero if any of them misses its target.

#include "ImpulseResponseDesign.h"
#include "ResponseDesigns.h"
#include "ResponseMeasurements.h"
#include "WavLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace
{
using namespace ferrox::irtool;

// Builds the text stored with the samples by encodeImpulseResponseWav; energyFraction is printed
// as a percentage, e.g. 0.99 as 99.
std::string describe (const ResponseDesign& design, const DesignedResponse& designed)
{
    std::ostringstream text;
    text << "Ferrox Stomp " << design.name << "\n"
         << "Designed, not recorded, by ferrox-ir-generator: " << design.summary << ".\n"
         << "Minimum-phase response from a smooth magnitude curve, its main lobe centred on frame "
         << design.peakFrame
         << ", " << design.energyFraction * 100.0 << " % of the energy by frame " << design.energyFrame
         << ", low resonance set to " << designed.tunedLevelDb << " dB.\n";
    return text.str();
}

/** Prints the measured figures and tells whether all of them meet the design. */
bool reportAndVerify (const ResponseDesign& design, const std::vector<double>& response)
{
    // verdict folds each check into allMet yet still returns a label, so every figure is printed
    // even after an earlier one misses.
    bool allMet = true;
    auto verdict = [&allMet] (bool met) {
        allMet = allMet && met;
        return met ? "ok" : "MISSED";
    };

    const std::size_t peakFrame = findPeakFrame (response);
    const std::size_t energyFrame = findEnergyFrame (response, design.energyFraction);
    std::printf ("  peak frame        %zu (want %zu, value %+.4f) %s\n", peakFrame, design.peakFrame,
                 response[peakFrame], verdict (peakFrame == design.peakFrame && response[peakFrame] > 0.0));
    std::printf ("  99 %% energy frame %zu (want %zu, crossing at %.3f) %s\n", energyFrame, design.energyFrame,
                 findEnergyCrossing (response, design.energyFraction), verdict (energyFrame == design.energyFrame));

    double largestOther = 0.0;
    for (std::size_t frame = 0; frame < response.size(); ++frame)
        if (frame != peakFrame)
            largestOther = std::max (largestOther, std::abs (response[frame]));
    // The ratio shows how far the main peak stands above every other sample.
    std::printf ("  next largest sample %.4f (main peak %.2f times larger)\n", largestOther,
                 std::abs (response[peakFrame]) / largestOther);

    // How far the running energy sits from the threshold on either side of the energy frame:
    // the margin the figure keeps against any re-reading of the samples.
    double total = 0.0;
    // total is the sum of squares over all frames, so running / total below is the cumulative
    // energy fraction.
    for (double sample : response)
        total += sample * sample;
    double running = 0.0;
    double beforePeak = 0.0;
    double beyondConvolutionLength = 0.0;
    for (std::size_t frame = 0; frame < response.size(); ++frame)
    {
        running += response[frame] * response[frame];
        // Taken after adding frame peakFrame - 1, so it holds the energy of every frame before the
        // peak, e.g. frames 0 to 190 for a peak at 191.
        if (frame + 1 == peakFrame)
            beforePeak = running;
        // Prints twice, at the frame before energyFrame and at energyFrame itself, showing the
        // fraction just short of and at the threshold.
        if (frame + 1 == energyFrame || frame == energyFrame)
            std::printf ("  running energy at frame %zu: %.6f of the total\n", frame, running / total);
        // At the 44.1 kHz design rate, 22050 frames is half a second; this sums the energy from
        // there to the end.
        if (frame >= 22050)
            beyondConvolutionLength += response[frame] * response[frame];
    }
    std::printf ("  energy before the peak: %.4f, after frame 22050: %.3g of the total\n", beforePeak / total,
                 beyondConvolutionLength / total);

    std::printf ("  level relative to 1 kHz:\n");
    for (const auto& check : design.checks)
    {
        // Each level is measured relative to 1 kHz and passes within design.toleranceDb of its
        // expected value.
        const double measured = levelRelativeTo1kHzDb (response, check.frequencyHz, designSampleRate);
        const double deviation = measured - check.expectedDb;
        std::printf ("    %7.0f Hz  want %6.1f dB  got %7.2f dB  (%+.2f) %s\n", check.frequencyHz, check.expectedDb,
                     measured, deviation, verdict (std::abs (deviation) <= design.toleranceDb));
    }
    return allMet;
}

bool generate (const ResponseDesign& design, const std::filesystem::path& folder)
{
    // designResponse throws std::runtime_error when its tuning range fails, which the handler in
    // main reports.
    const auto designed = designResponse (design);
    const auto bytes = encodeImpulseResponseWav (designed.samples, describe (design, designed));

    const auto path = folder / (design.name + ".wav");
    // trunc replaces any earlier file; the single stream check after write catches a failed open
    // too, since a stream that did not open stays failed.
    std::ofstream file (path, std::ios::binary | std::ios::trunc);
    file.write (reinterpret_cast<const char*> (bytes.data()), static_cast<std::streamsize> (bytes.size()));
    if (! file)
    {
        std::fprintf (stderr, "could not write %s\n", path.string().c_str());
        return false;
    }

    std::printf ("%s: %zu bytes, low resonance %.4f dB\n", path.string().c_str(), bytes.size(), designed.tunedLevelDb);
    // Verification reads the samples after rounding to 24 bits, the values the file holds, not the
    // unrounded design.
    return reportAndVerify (design, designed.toUnitScale());
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf (stderr, "usage: ferrox-ir-generator OUTPUT_FOLDER\n");
        // Exit code 2 is kept for wrong usage, 1 for a failed design, write or check.
        return 2;
    }

    try
    {
        const std::filesystem::path folder (argv[1]);
        // Creates missing parent folders and does nothing if the folder exists; a failure throws
        // std::filesystem::error, caught below.
        std::filesystem::create_directories (folder);

        // Each result is stored before combining, so B is generated and written even when A
        // misses; a direct && would skip B.
        const bool aMet = generate (makeDesignA(), folder);
        const bool bMet = generate (makeDesignB(), folder);
        if (aMet && bMet)
            return 0;

        std::fprintf (stderr, "some figures missed their targets\n");
        return 1;
    }
    catch (const std::exception& error)
    {
        std::fprintf (stderr, "ferrox-ir-generator: %s\n", error.what());
        return 1;
    }
}
