# The Standalone application: JUCE's standalone window with JACK beside ALSA, a clean quit on SIGTERM and SIGINT,
# and JACK chosen at first start when a server runs (standalone/).

# JUCE's JACK device type is switched on with the other JUCE options, in cmake/JuceModuleLibraries.cmake.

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
