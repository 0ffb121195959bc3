#pragma once

#include <juce_graphics/juce_graphics.h>

/**
    The three typefaces the editor draws with, built from the fonts compiled into the plug-in.

    Each face is made from its embedded TrueType data on first use and then shared by every editor of every
    instance in the process until JUCE shuts down, so opening an editor never parses a font file again. Fonts are made from these faces
    with juce::Font (face).withHeight (height).
*/

/** PT Sans Regular: the text face of version line, preset name and menus. */
juce::Typeface::Ptr regularTypeface();

/** PT Sans Bold: captions, circuit menu, value bubbles and the HQ button. */
juce::Typeface::Ptr boldTypeface();

/** Font Awesome 4.7.0: the glyphs of the icon buttons and the news bell. */
juce::Typeface::Ptr iconTypeface();

/** A font of the given face and height. */
juce::Font makeFont (const juce::Typeface::Ptr& face, float height);
