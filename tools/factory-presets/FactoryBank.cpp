#include "FactoryBank.h"

// Circuit numbers: 0 Default, 1 MIJ Japan, 2 808 Mod, 3 SWEDE, 4 Tarvy, 5 Zed, 6 SMM-1, 7 FX56, 8 Filth.
// Every preset keeps Power on, the input and output gains at 0 dB and Mix at 100 % unless it says otherwise.
// MIJ Japan and SWEDE come out much hotter than the other circuits at the same Level (their impulse responses
// add gain in the guitar's range), so their presets use a lower Level to sit near the rest of the bank.
std::vector<FactoryPresetRecipe> getFactoryBank()
{
    return {
        { "00 - INIT", {} },

        // Default: the pedal as it comes, from edge of break-up to a full lead.
        { "01 - Default Crunch", { { "MODS", 0 }, { "DIST", 30 }, { "LEVEL", 55 }, { "TONELO", 50 }, { "TONEHI", 55 } } },
        { "02 - Default Rhythm", { { "MODS", 0 }, { "DIST", 60 }, { "LEVEL", 50 }, { "TONELO", 60 }, { "TONEHI", 50 }, { "GATE", 15 } } },
        { "03 - Default Lead", { { "MODS", 0 }, { "DIST", 85 }, { "LEVEL", 50 }, { "TONELO", 45 }, { "TONEHI", 65 }, { "GATE", 20 } } },
        { "04 - Default Parallel Grit", { { "MODS", 0 }, { "DIST", 75 }, { "LEVEL", 50 }, { "MIX", 55 } } },

        // MIJ Japan: the voiced, cabinet-coloured variant.
        { "05 - MIJ Japan Rhythm", { { "MODS", 1 }, { "DIST", 55 }, { "LEVEL", 25 }, { "TONELO", 55 }, { "TONEHI", 50 }, { "GATE", 15 } } },
        { "06 - MIJ Japan Solo", { { "MODS", 1 }, { "DIST", 85 }, { "LEVEL", 25 }, { "TONELO", 45 }, { "TONEHI", 65 }, { "GATE", 20 } } },
        { "07 - MIJ Japan Low Gain", { { "MODS", 1 }, { "DIST", 25 }, { "LEVEL", 25 }, { "TONELO", 50 }, { "TONEHI", 55 } } },

        // 808 Mod: no first clipper, a mid-forward push.
        { "08 - 808 Mod Push", { { "MODS", 2 }, { "DIST", 35 }, { "LEVEL", 55 }, { "TONELO", 40 }, { "TONEHI", 55 } } },

        // SWEDE: tone controls are fixed on this circuit, the character is in Dist and the gate.
        { "09 - SWEDE Chainsaw", { { "MODS", 3 }, { "DIST", 100 }, { "LEVEL", 25 }, { "GATE", 35 } } },
        { "10 - SWEDE Rhythm", { { "MODS", 3 }, { "DIST", 70 }, { "LEVEL", 25 }, { "GATE", 30 } } },
        { "11 - SWEDE Buzz", { { "MODS", 3 }, { "DIST", 45 }, { "LEVEL", 25 }, { "GATE", 20 } } },

        { "12 - Tarvy Drive", { { "MODS", 4 }, { "DIST", 50 }, { "LEVEL", 50 }, { "TONELO", 55 }, { "TONEHI", 55 } } },
        { "13 - Zed Thick", { { "MODS", 5 }, { "DIST", 65 }, { "LEVEL", 50 }, { "TONELO", 60 }, { "TONEHI", 45 }, { "GATE", 15 } } },
        { "14 - SMM-1 Tight Metal", { { "MODS", 6 }, { "DIST", 70 }, { "LEVEL", 50 }, { "TONELO", 45 }, { "TONEHI", 60 }, { "GATE", 25 } } },
        { "15 - FX56 Scooped", { { "MODS", 7 }, { "DIST", 70 }, { "LEVEL", 50 }, { "TONELO", 70 }, { "TONEHI", 65 }, { "GATE", 20 } } },

        // Filth: the envelope-driven circuit; the gate matters most at high Dist.
        { "16 - Filth Sludge", { { "MODS", 8 }, { "DIST", 70 }, { "LEVEL", 50 }, { "TONELO", 65 }, { "TONEHI", 45 }, { "GATE", 25 } } },
        { "17 - Filth Doom", { { "MODS", 8 }, { "DIST", 100 }, { "LEVEL", 50 }, { "TONELO", 75 }, { "TONEHI", 35 }, { "GATE", 35 } } },
        { "18 - Filth Growl", { { "MODS", 8 }, { "DIST", 45 }, { "LEVEL", 55 }, { "TONELO", 55 }, { "TONEHI", 55 }, { "GATE", 15 } } },
    };
}
