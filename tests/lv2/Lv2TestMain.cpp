// Runs the LV2 tests with a home folder of their own: every instance of the plug-in reads and writes its settings
// and presets under the user's documents folder, and the tests must never touch the real one.

#include <gtest/gtest.h>

#include <cstdlib>

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);

    char homeTemplate[] = "/tmp/ferrox-lv2-tests-home-XXXXXX";

    if (const char* home = mkdtemp (homeTemplate))
        setenv ("HOME", home, 1);

    return RUN_ALL_TESTS();
}
