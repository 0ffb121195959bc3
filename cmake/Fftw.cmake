# juce::dsp::FFT runs on FFTW rather than on JUCE's portable fallback, the only engine Debian's JUCE offers on
# Linux, which is four to five times slower per point; the impulse-response stage spends most of its time in FFTs.
# Debian's libfftw3-dev ships a position-independent static library, so the plug-in carries FFTW inside and needs
# nothing more at run time. JUCE plans its transforms with FFTW_ESTIMATE (no timing), so they are the same on every
# run. Only juce_dsp.cpp (compiled into ferrox_juce_audio) needs the switch; the rest of JUCE keeps its compiled objects.
find_library(FERROX_FFTW3F_LIBRARY NAMES libfftw3f.a REQUIRED)

get_target_property(FERROX_JUCE_DSP_SOURCES juce::juce_dsp INTERFACE_SOURCES)
list(FILTER FERROX_JUCE_DSP_SOURCES INCLUDE REGEX "juce_dsp\\.cpp$")
# A build folder made before this file existed has juce_dsp compiled without the switch: the dependency on this file
# makes it compile again (a per-file definition alone does not).
set_source_files_properties(${FERROX_JUCE_DSP_SOURCES} TARGET_DIRECTORY ferrox_juce_audio
    PROPERTIES COMPILE_DEFINITIONS JUCE_DSP_USE_STATIC_FFTW=1
               OBJECT_DEPENDS ${CMAKE_CURRENT_LIST_FILE})

target_link_libraries(ferrox_juce_audio PUBLIC ${FERROX_FFTW3F_LIBRARY})
