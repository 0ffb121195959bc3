# Our VST3 is built from a patched copy of JUCE's plug-in client module.
#
# JUCE 7.0.5's VST3 wrapper (compiled into our plug-in) trusted the size field of the private-data trailer that it
# appends to our state: a DAW project whose saved state had damaged bytes near its end crashed the host on load.
# At configure time this copies Debian's juce_audio_plugin_client module into the build folder, applies the small
# reviewed patch kept in cmake/patches/ (see its header for what it changes and why), and points JUCE's VST3 wrapper
# target at the copy. Only the VST3 wrapper changes; the other formats and JUCE's other modules are used as installed.
# A JUCE version the patch does not apply to stops the configure step instead of shipping an unpatched wrapper.

set(ferrox_vst3_patch "${CMAKE_CURRENT_LIST_DIR}/patches/juce-7.0.5-vst3-state-trailer.patch")
set(ferrox_client_source "${JUCE_MODULES_DIR}/juce_audio_plugin_client")
set(ferrox_client_copy "${CMAKE_BINARY_DIR}/patched-juce/juce_audio_plugin_client")
set(ferrox_client_stamp "${CMAKE_BINARY_DIR}/patched-juce/patch.stamp")

set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${ferrox_vst3_patch}")

file(SHA256 "${ferrox_vst3_patch}" ferrox_patch_hash)
set(ferrox_stamp_text "${ferrox_client_source} ${ferrox_patch_hash}")

if(EXISTS "${ferrox_client_stamp}")
    file(READ "${ferrox_client_stamp}" ferrox_previous_stamp)
else()
    set(ferrox_previous_stamp "")
endif()

if(NOT ferrox_previous_stamp STREQUAL ferrox_stamp_text)
    find_program(FERROX_PATCH_PROGRAM patch REQUIRED)
    file(REMOVE_RECURSE "${ferrox_client_copy}")
    file(COPY "${ferrox_client_source}" DESTINATION "${CMAKE_BINARY_DIR}/patched-juce")

    # Debian ships the wrapper with CRLF line ends; the patch is kept with LF ones.
    set(ferrox_wrapper "${ferrox_client_copy}/VST3/juce_VST3_Wrapper.cpp")
    file(READ "${ferrox_wrapper}" ferrox_wrapper_text)
    string(REPLACE "\r\n" "\n" ferrox_wrapper_text "${ferrox_wrapper_text}")
    file(WRITE "${ferrox_wrapper}" "${ferrox_wrapper_text}")

    execute_process(COMMAND "${FERROX_PATCH_PROGRAM}" --batch --forward -p1 -i "${ferrox_vst3_patch}"
                    WORKING_DIRECTORY "${ferrox_client_copy}"
                    RESULT_VARIABLE ferrox_patch_result
                    OUTPUT_VARIABLE ferrox_patch_output
                    ERROR_VARIABLE ferrox_patch_output)

    if(NOT ferrox_patch_result EQUAL 0)
        message(FATAL_ERROR "The VST3 state-trailer patch does not apply to ${ferrox_client_source}:\n"
                            "${ferrox_patch_output}")
    endif()

    file(WRITE "${ferrox_client_stamp}" "${ferrox_stamp_text}")
endif()

# JUCE's VST3 wrapper target carries the wrapper as an interface source: swap it for the patched copy.
get_target_property(ferrox_vst3_sources juce_audio_plugin_client_VST3 INTERFACE_SOURCES)
list(TRANSFORM ferrox_vst3_sources REPLACE "^${ferrox_client_source}/" "${ferrox_client_copy}/")
set_property(TARGET juce_audio_plugin_client_VST3 PROPERTY INTERFACE_SOURCES ${ferrox_vst3_sources})
