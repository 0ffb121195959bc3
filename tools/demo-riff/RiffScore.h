#pragma once

#include <vector>

namespace ferrox::demoriff
{
/** How a chord or note is played. */
enum class Articulation
{
    palmMuted,  // the picking hand rests on the strings at the bridge: a short, dark chug
    open,       // let ring until the next chord stops it
    sustained   // a single held note with vibrato
};

/** One strike of the riff: which strings sound, when, how, and for how long. */
struct RiffEvent
{
    int startStep;              // in sixteenth notes from the start
    int lengthSteps;            // how long the hand lets it ring
    std::vector<int> midiNotes; // lowest string first, struck in that order (a down-stroke)
    Articulation articulation;
};

/** The demo riff: E-minor chugs answered by open power chords, ending on a held note. */
struct RiffScore
{
    double tempoBpm;
    std::vector<RiffEvent> events;

    double secondsPerStep() const { return 60.0 / tempoBpm / 4.0; }
};

RiffScore makeDemoRiff();
} // namespace ferrox::demoriff
