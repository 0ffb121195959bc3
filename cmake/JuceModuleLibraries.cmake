# JUCE's modules compiled once each, into two static libraries.
#
# JUCE's CMake modules are INTERFACE targets that carry their module's .cpp file as a source: every target that links
# one compiles that module again. Two of our libraries linking juce::juce_core would put two copies of juce_core into
# every program that uses both (duplicate symbols, or two differently configured copies). So our own code never links
# a juce::juce_* module target. Instead:
#
#   ferrox_juce_audio   juce_core, juce_audio_basics, juce_audio_formats and juce_dsp: everything the engine needs.
#                       No GUI module, and nothing of the plug-in's identity.
#   ferrox_juce_plugin  juce_events, juce_data_structures, juce_graphics, juce_gui_basics, juce_gui_extra,
#                       juce_audio_processors, juce_audio_devices and juce_audio_utils: what the processor, the editor,
#                       the news feed and the plug-in formats need. Compiled with the plug-in's own definitions
#                       (JucePlugin_*), exactly as juce_add_plugin compiles modules into its shared-code target.
#
# Each module's .cpp is compiled into exactly one of them; everything else that needs a module gets only its headers
# and definitions, through ferrox_juce_headers_<module>: a copy of JUCE's target without the source. A program links
# at most one copy of every module because the module's only object file lives in one static library.
#
# The host-level tests and the generator tools that do not link our code keep linking JUCE's targets directly, with
# settings of their own (the host tests enable JUCE's plug-in hosting, for instance).

set(FERROX_JUCE_AUDIO_MODULES juce_core juce_audio_basics juce_audio_formats juce_dsp)
set(FERROX_JUCE_PLUGIN_MODULES juce_events juce_data_structures juce_graphics juce_gui_basics juce_gui_extra
                               juce_audio_processors juce_audio_devices juce_audio_utils)

# The JUCE options of the whole product: every module and every file of ours compiles with the same ones.
add_library(ferrox_juce_options INTERFACE)
target_compile_definitions(ferrox_juce_options INTERFACE
    JUCE_USE_FLAC=0
    JUCE_USE_OGGVORBIS=0
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=1
    JUCE_VST3_CAN_REPLACE_VST2=0
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_REPORT_APP_USAGE=0
    JUCE_MODAL_LOOPS_PERMITTED=1)
target_link_libraries(ferrox_juce_options INTERFACE
    juce::juce_recommended_config_flags
    juce::juce_recommended_warning_flags)

# The Standalone talks to JACK beside ALSA. JUCE's JACK device type is compiled into juce_audio_devices only when
# JUCE_JACK is set, and it needs the JACK headers (libjack itself is opened at run time with dlopen, so nothing links
# against it).
find_package(PkgConfig REQUIRED)
pkg_check_modules(FERROX_JACK REQUIRED jack)
target_compile_definitions(ferrox_juce_options INTERFACE JUCE_JACK=1)
target_include_directories(ferrox_juce_options INTERFACE ${FERROX_JACK_INCLUDE_DIRS})

# The engine's rounding is part of its design, and JUCE's oversampler and convolution are part of the engine: never
# let the compiler fuse multiplies and adds, in our code or in JUCE's.
target_compile_options(ferrox_juce_options INTERFACE -ffp-contract=off)

# The plug-in's own definitions (JucePlugin_Name, JucePlugin_Build_VST3, JUCE_SHARED_CODE, ...) are made by
# juce_add_plugin on the shared-code target FerroxStomp. Code compiled outside that target but linked into the
# plug-in (JUCE's GUI and processor modules, and our plug-in libraries) takes the same set from it, privately, so it
# compiles exactly as it would inside the target.
add_library(ferrox_plugin_definitions INTERFACE)
target_compile_definitions(ferrox_plugin_definitions INTERFACE
    $<TARGET_GENEX_EVAL:FerroxStomp,$<TARGET_PROPERTY:FerroxStomp,COMPILE_DEFINITIONS>>)

function(ferrox_add_juce_headers module)
    set(all_modules ${FERROX_JUCE_AUDIO_MODULES} ${FERROX_JUCE_PLUGIN_MODULES})
    set(target ferrox_juce_headers_${module})
    add_library(${target} INTERFACE)

    foreach(property INTERFACE_INCLUDE_DIRECTORIES INTERFACE_COMPILE_DEFINITIONS INTERFACE_COMPILE_FEATURES
                     INTERFACE_COMPILE_OPTIONS)
        get_target_property(value juce::${module} ${property})

        if(value)
            set_property(TARGET ${target} PROPERTY ${property} "${value}")
        endif()
    endforeach()

    # Dependencies on other modules become dependencies on their header targets; system libraries and JUCE's
    # source-less helper targets (SDK headers, pkg-config results) are kept as they are.
    get_target_property(links juce::${module} INTERFACE_LINK_LIBRARIES)
    set(mapped_links)

    foreach(link IN LISTS links)
        string(REGEX REPLACE "^juce::" "" name "${link}")

        if(name IN_LIST all_modules)
            list(APPEND mapped_links ferrox_juce_headers_${name})
        else()
            list(APPEND mapped_links ${link})
        endif()
    endforeach()

    set_property(TARGET ${target} PROPERTY INTERFACE_LINK_LIBRARIES "${mapped_links}")
endfunction()

function(ferrox_add_juce_library target)
    add_library(${target} STATIC)

    foreach(module IN LISTS ARGN)
        get_target_property(sources juce::${module} INTERFACE_SOURCES)
        target_sources(${target} PRIVATE ${sources})
        target_link_libraries(${target} PUBLIC ferrox_juce_headers_${module})
    endforeach()

    target_link_libraries(${target} PUBLIC ferrox_juce_options)
endfunction()

foreach(module IN LISTS FERROX_JUCE_AUDIO_MODULES FERROX_JUCE_PLUGIN_MODULES)
    ferrox_add_juce_headers(${module})
endforeach()

ferrox_add_juce_library(ferrox_juce_audio ${FERROX_JUCE_AUDIO_MODULES})

# juce_core is built with JUCE_USE_CURL (the news feed fetches through it), so everything that links it needs curl.
target_link_libraries(ferrox_juce_audio PUBLIC juce::pkgconfig_JUCE_CURL_LINUX_DEPS)

ferrox_add_juce_library(ferrox_juce_plugin ${FERROX_JUCE_PLUGIN_MODULES})
target_link_libraries(ferrox_juce_plugin PUBLIC ferrox_juce_audio juce::pkgconfig_JUCE_IMG_LINUX_DEPS
                                         PRIVATE ferrox_plugin_definitions)
