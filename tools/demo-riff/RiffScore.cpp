#include "RiffScore.h"

namespace ferrox::demoriff
{
namespace
{
    // Power chords (root, fifth, octave) in standard tuning, as MIDI notes.
    const std::vector<int> e5 { 40, 47, 52 };
    const std::vector<int> eChug { 40, 47 }; // the low two strings under the palm
    const std::vector<int> f5 { 41, 48, 53 };
    const std::vector<int> g5 { 43, 50, 55 };
    const std::vector<int> a5 { 45, 52, 57 };
    const std::vector<int> bFlat5 { 46, 53, 58 };
    const std::vector<int> c5 { 48, 55, 60 };
    const std::vector<int> d5 { 50, 57, 62 };
    constexpr int highE = 64;

    void addChugs (std::vector<RiffEvent>& events, int firstStep, int count)
    {
        for (int i = 0; i < count; ++i)
            events.push_back ({ firstStep + i, 1, eChug, Articulation::palmMuted });
    }

    void addChord (std::vector<RiffEvent>& events, int step, int length, const std::vector<int>& notes)
    {
        events.push_back ({ step, length, notes, Articulation::open });
    }
}

RiffScore makeDemoRiff()
{
    RiffScore score { 120.0, {} };
    auto& events = score.events;

    // Bar 1: gallop on the low E, answered by G, A and a chromatic B-flat to A.
    addChugs (events, 0, 4);
    addChord (events, 4, 2, g5);
    addChugs (events, 6, 2);
    addChord (events, 8, 2, a5);
    addChugs (events, 10, 2);
    addChord (events, 12, 1, bFlat5);
    addChord (events, 13, 1, a5);
    addChugs (events, 14, 2);

    // Bar 2: the same call, a D to C answer.
    addChugs (events, 16, 4);
    addChord (events, 20, 2, g5);
    addChugs (events, 22, 2);
    addChord (events, 24, 2, a5);
    addChugs (events, 26, 2);
    addChord (events, 28, 2, d5);
    addChord (events, 30, 2, c5);

    // Bar 3: chugs into F, then the open E5 and a held high E with vibrato to close.
    addChugs (events, 32, 6);
    addChord (events, 38, 2, f5);
    addChord (events, 40, 4, e5);
    events.push_back ({ 44, 12, { highE }, Articulation::sustained });
    return score;
}
} // namespace ferrox::demoriff
