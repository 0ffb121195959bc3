# Our LV2 is built from a patched copy of JUCE's LV2 wrapper.
#
# JUCE 7.0.5's LV2 wrapper publishes parameters as patch properties ranged 0..1, which Ardour's generic controls
# cannot show and jalv's console cannot set, and leaves the plug-in's class, licence and presets undescribed. At
# configure time this copies Debian's LV2 wrapper into the build folder, applies the reviewed patch kept in
# cmake/patches/ (see its header for what it changes and why) and points JUCE's LV2 wrapper target at the copy. Only
# the LV2 wrapper changes; the other formats and JUCE's other modules are used as installed. A JUCE version the
# patch does not apply to stops the configure step instead of shipping an unpatched wrapper.
#
# Needs cmake/Identity.cmake first (the licence IRI).

set(ferrox_lv2_patch "${CMAKE_CURRENT_LIST_DIR}/patches/juce-7.0.5-lv2-control-ports.patch")
set(ferrox_lv2_source "${JUCE_MODULES_DIR}/juce_audio_plugin_client")
set(ferrox_lv2_copy "${CMAKE_BINARY_DIR}/patched-juce-lv2/juce_audio_plugin_client")
set(ferrox_lv2_stamp "${CMAKE_BINARY_DIR}/patched-juce-lv2/patch.stamp")

set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${ferrox_lv2_patch}")

file(SHA256 "${ferrox_lv2_patch}" ferrox_lv2_patch_hash)
set(ferrox_lv2_stamp_text "${ferrox_lv2_source} ${ferrox_lv2_patch_hash}")

if(EXISTS "${ferrox_lv2_stamp}")
    file(READ "${ferrox_lv2_stamp}" ferrox_lv2_previous_stamp)
else()
    set(ferrox_lv2_previous_stamp "")
endif()

if(NOT ferrox_lv2_previous_stamp STREQUAL ferrox_lv2_stamp_text)
    find_program(FERROX_PATCH_PROGRAM patch REQUIRED)
    file(REMOVE_RECURSE "${ferrox_lv2_copy}")

    # The wrapper's entry file includes LV2/juce_LV2_Client.cpp by a relative path; everything else it includes
    # comes from the installed modules.
    file(COPY "${ferrox_lv2_source}/juce_audio_plugin_client_LV2.cpp" DESTINATION "${ferrox_lv2_copy}")
    file(COPY "${ferrox_lv2_source}/LV2/juce_LV2_Client.cpp" DESTINATION "${ferrox_lv2_copy}/LV2")

    # Debian ships the wrapper with CRLF line ends; the patch is kept with LF ones.
    set(ferrox_lv2_wrapper "${ferrox_lv2_copy}/LV2/juce_LV2_Client.cpp")
    file(READ "${ferrox_lv2_wrapper}" ferrox_lv2_wrapper_text)
    string(REPLACE "\r\n" "\n" ferrox_lv2_wrapper_text "${ferrox_lv2_wrapper_text}")
    file(WRITE "${ferrox_lv2_wrapper}" "${ferrox_lv2_wrapper_text}")

    execute_process(COMMAND "${FERROX_PATCH_PROGRAM}" --batch --forward -p1 -i "${ferrox_lv2_patch}"
                    WORKING_DIRECTORY "${ferrox_lv2_copy}"
                    RESULT_VARIABLE ferrox_lv2_patch_result
                    OUTPUT_VARIABLE ferrox_lv2_patch_output
                    ERROR_VARIABLE ferrox_lv2_patch_output)

    if(NOT ferrox_lv2_patch_result EQUAL 0)
        message(FATAL_ERROR "The LV2 control-port patch does not apply to ${ferrox_lv2_source}:\n"
                            "${ferrox_lv2_patch_output}")
    endif()

    file(WRITE "${ferrox_lv2_stamp}" "${ferrox_lv2_stamp_text}")
endif()

# JUCE's LV2 wrapper target carries the wrapper as an interface source: swap it for the patched copy.
get_target_property(ferrox_lv2_sources juce_audio_plugin_client_LV2 INTERFACE_SOURCES)
list(TRANSFORM ferrox_lv2_sources REPLACE "^${ferrox_lv2_source}/juce_audio_plugin_client_LV2.cpp$"
                                          "${ferrox_lv2_copy}/juce_audio_plugin_client_LV2.cpp")
set_property(TARGET juce_audio_plugin_client_LV2 PROPERTY INTERFACE_SOURCES ${ferrox_lv2_sources})

target_compile_definitions(juce_audio_plugin_client_LV2 INTERFACE FERROX_LICENSE_URI="${FERROX_LICENSE_URI}")
