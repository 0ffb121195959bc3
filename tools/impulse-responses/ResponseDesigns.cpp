#include "ResponseDesigns.h"

namespace ferrox::irtool
{
namespace
{
    /** Third-octave centres from 100 Hz to 8 kHz: the band in which A must stay flat. */
    std::vector<MagnitudeCheck> flatBandChecks()
    {
        std::vector<MagnitudeCheck> checks;
        for (double frequency : { 100.0, 125.0, 160.0, 200.0, 250.0, 315.0, 400.0, 500.0, 630.0, 800.0, 1250.0,
                                  1600.0, 2000.0, 2500.0, 3150.0, 4000.0, 5000.0, 6300.0, 8000.0 })
            checks.push_back ({ frequency, 0.0 });
        return checks;
    }
}

ResponseDesign makeDesignA()
{
    ResponseDesign design;
    design.name = "ImpulseResponseA";
    design.summary = "nearly flat from 100 Hz to 8 kHz, a low cabinet thump near 65 Hz, rolling off above 10 kHz";

    // Level 0 dB from 100 Hz to 1 kHz and only 0.4 dB down at 8 kHz keeps A close to neutral;
    // the top end falls like a guitar speaker's, steepening past 16 kHz.
    design.curve = { { 10.0, -30.0 },   { 20.0, -12.0 },   { 35.0, -4.0 },    { 65.0, 4.0 },
                     { 100.0, 0.0 },    { 200.0, 0.0 },    { 1000.0, 0.0 },   { 8000.0, -0.4 },
                     { 10000.0, -1.3 }, { 13000.0, -4.0 }, { 16000.0, -7.0 }, { 18000.0, -11.5 },
                     { 20000.0, -21.0 }, { 21000.0, -30.0 }, { 22050.0, -40.0 } };

    // The thump at 65 Hz is the only thing that rings on after the short main lobe.
    design.tunedPoint = 3;
    design.tunedLevelLowDb = 0.0;
    design.tunedLevelHighDb = 10.0;

    design.peakFrame = 191;
    design.energyFrame = 205;

    design.checks = flatBandChecks();
    design.checks.push_back ({ 13000.0, -4.0 });
    design.checks.push_back ({ 16000.0, -7.0 });
    design.checks.push_back ({ 20000.0, -21.0 });
    return design;
}

ResponseDesign makeDesignB()
{
    ResponseDesign design;
    design.name = "ImpulseResponseB";
    design.summary = "a closed cabinet: low resonance near 75 Hz, scooped 200 to 400 Hz, "
                     "flat 700 Hz to 1.5 kHz, falling steadily above 2 kHz";

    design.curve = { { 10.0, -45.0 },   { 30.0, -20.0 },   { 50.0, -9.0 },    { 70.0, -1.0 },
                     { 100.0, -1.5 },   { 130.0, -5.0 },   { 200.0, -14.0 },  { 280.0, -13.0 },
                     { 400.0, -10.0 },  { 550.0, -4.0 },   { 700.0, 0.0 },    { 1000.0, 0.0 },
                     { 1500.0, 0.0 },   { 2000.0, -3.0 },  { 3000.0, -8.0 },  { 4500.0, -11.0 },
                     { 6000.0, -13.0 }, { 10000.0, -17.0 }, { 16000.0, -22.0 }, { 20000.0, -30.0 },
                     { 22050.0, -40.0 } };

    // The cabinet's low resonance decides how long B rings.
    design.tunedPoint = 3;
    design.tunedLevelLowDb = -6.0;
    design.tunedLevelHighDb = 2.0;

    design.peakFrame = 191;
    design.energyFrame = 401;

    design.checks = { { 100.0, -1.5 },  { 200.0, -14.0 }, { 400.0, -10.0 }, { 700.0, 0.0 },
                      { 850.0, 0.0 },   { 1200.0, 0.0 },  { 1500.0, 0.0 },   { 2000.0, -3.0 },
                      { 3000.0, -8.0 }, { 6000.0, -13.0 }, { 16000.0, -22.0 } };
    return design;
}
} // namespace ferrox::irtool
