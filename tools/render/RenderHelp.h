#pragma once

#include <juce_core/juce_core.h>

/** The renderer's --help and --version texts, written from the plug-in's own parameter and circuit tables. */
namespace RenderHelp
{
    juce::String helpText();
    juce::String versionText();
}
