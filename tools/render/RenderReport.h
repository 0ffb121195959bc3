#pragma once

#include "OfflineRenderer.h"

/** The one line printed for each finished render. */
namespace RenderReport
{
    juce::String describe (const juce::File& output, const RenderResult& result);
}
