# The Standalone application: JUCE's standalone window with JACK beside ALSA, a clean quit on SIGTERM and SIGINT,
# and JACK chosen at first start when a server runs (standalone/).

# JUCE's JACK device type is compiled into juce_audio_devices only when JUCE_JACK is set, and it needs the JACK
# headers (libjack itself is opened at run time with dlopen, so nothing links against it). The definition is put on
# JUCE's module target so that it reaches whichever of our targets compiles juce_audio_devices.
find_package(PkgConfig REQUIRED)
pkg_check_modules(FERROX_JACK REQUIRED jack)
target_compile_definitions(juce_audio_devices INTERFACE JUCE_JACK=1)
target_include_directories(juce_audio_devices INTERFACE ${FERROX_JACK_INCLUDE_DIRS})

# Our own application class replaces JUCE's StandaloneFilterApp; JUCE's standalone window and holder stay.
target_compile_definitions(FerroxStomp_Standalone PRIVATE JUCE_USE_CUSTOM_PLUGIN_STANDALONE_APP=1)
target_sources(FerroxStomp_Standalone PRIVATE
    ${PROJECT_SOURCE_DIR}/standalone/FerroxStandaloneApp.cpp
    ${PROJECT_SOURCE_DIR}/standalone/AudioDeviceStatusTitle.cpp
    ${PROJECT_SOURCE_DIR}/standalone/JackAtFirstStart.cpp
    ${PROJECT_SOURCE_DIR}/standalone/QuitSignalBridge.cpp)
target_include_directories(FerroxStomp_Standalone PRIVATE ${PROJECT_SOURCE_DIR})

if(FERROX_BUILD_TESTS)
    add_subdirectory(${PROJECT_SOURCE_DIR}/tests/standalone ${CMAKE_BINARY_DIR}/tests/standalone)
endif()
