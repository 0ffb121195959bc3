#include "RenderProgress.h"

#include <iostream>

#include <unistd.h>

namespace
{
    constexpr juce::uint32 quietMilliseconds = 1000;
    constexpr juce::uint32 redrawMilliseconds = 200;
}

RenderProgress::RenderProgress()
    : toTerminal (isatty (STDERR_FILENO) != 0),
      startTime (juce::Time::getMillisecondCounter())
{
}

void RenderProgress::update (double fractionDone, int filesDone, int numFiles)
{
    if (! toTerminal)
        return;

    const auto now = juce::Time::getMillisecondCounter();

    if (now - startTime < quietMilliseconds || (shownLength > 0 && now - lastDrawTime < redrawMilliseconds))
        return;

    lastDrawTime = now;

    juce::String line ("ferrox-render: " + juce::String (juce::jlimit (0, 100, static_cast<int> (fractionDone * 100.0))) + " %");

    if (numFiles > 1)
        line << ", " << filesDone << " of " << numFiles << " files done";

    const int length = line.length();
    std::cerr << "\r" << line << juce::String::repeatedString (" ", juce::jmax (0, shownLength - length)) << std::flush;
    shownLength = juce::jmax (shownLength, length);
}

void RenderProgress::clear()
{
    if (shownLength == 0)
        return;

    std::cerr << "\r" << juce::String::repeatedString (" ", shownLength) << "\r" << std::flush;
    shownLength = 0;
}
