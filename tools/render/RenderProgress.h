#pragma once

#include <juce_core/juce_core.h>

/**
    A progress line on standard error for renders that keep the user waiting. It appears only when standard error
    is a terminal (in a pipe or a log file it would be noise) and only once a render has run for a second, and it is
    redrawn at most a few times a second so that printing never slows the render.
*/
class RenderProgress
{
public:
    RenderProgress();

    /** Shows the fraction done, with the count of finished files when there are several. Cheap when not drawing. */
    void update (double fractionDone, int filesDone, int numFiles);

    /** Erases the line, so that other output starts at the beginning of a clean line. */
    void clear();

private:
    const bool toTerminal;
    const juce::uint32 startTime;
    juce::uint32 lastDrawTime = 0;
    int shownLength = 0;
};
