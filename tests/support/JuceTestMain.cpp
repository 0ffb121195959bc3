// Runs GoogleTest inside an initialised JUCE environment (message manager, GUI subsystems), as plug-in hosts do.

#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <cstdlib>

#include <X11/Xlib.h>

namespace
{
    /** Plug-in windows opened without a window manager (Xvfb) draw harmless X errors; Xlib's default handler would
        end the process on the first one. A host application ignores them, and so do the tests. */
    int ignoreXErrors (Display*, XErrorEvent*)
    {
        return 0;
    }
}

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    XSetErrorHandler (ignoreXErrors);

    // Every processor reads and writes its settings and presets under the user's documents folder: give the
    // tests a home of their own so that they never touch the real one.
    char homeTemplate[] = "/tmp/ferrox-tests-home-XXXXXX";

    if (const char* home = mkdtemp (homeTemplate))
        setenv ("HOME", home, 1);

    const juce::ScopedJuceInitialiser_GUI juceInitialiser;
    return RUN_ALL_TESTS();
}
