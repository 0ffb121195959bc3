# The Debian package ferrox-stomp_<version>_amd64.deb, built by `bash scripts/package.sh` with CPack's DEB generator:
# the VST3 and LV2 bundles where Debian's hosts look, the Standalone as ferrox-stomp with its desktop entry and icons,
# the renderer as ferrox-render, their man pages, the changelog and the copyright file. Debian's own files for the
# package are in packaging/; cmake/PackageStaging.cmake finishes the staged tree (stripping, man pages, icons).

# The package ships the renderer: builds without the tools (the sanitizer builds) have no package.
if(NOT TARGET ferrox-render)
    return()
endif()

# Packaging installs only the four artefacts: `cpack` must not build the whole project (tests, tools) first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# The shipped binaries resolve every symbol at load time so that the whole relocation table can be read-only
# (Debian's "bindnow" hardening, on top of the toolchain's default RELRO).
foreach(target FerroxStomp_VST3 FerroxStomp_LV2 FerroxStomp_Standalone ferrox-render)
    target_link_options(${target} PRIVATE LINKER:-z,relro LINKER:-z,now)
endforeach()

set(ferrox_data_permissions OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

# Plug-in bundles: shared objects and descriptions are data to the host that loads them (mode 0644).
install(DIRECTORY "$<TARGET_GENEX_EVAL:FerroxStomp_VST3,$<TARGET_PROPERTY:FerroxStomp_VST3,JUCE_PLUGIN_ARTEFACT_FILE>>"
        DESTINATION lib/vst3
        FILE_PERMISSIONS ${ferrox_data_permissions})
install(DIRECTORY "$<TARGET_FILE_DIR:FerroxStomp_LV2>"
        DESTINATION lib/lv2
        FILE_PERMISSIONS ${ferrox_data_permissions})

install(PROGRAMS "$<TARGET_FILE:FerroxStomp_Standalone>" DESTINATION bin RENAME ferrox-stomp)
install(PROGRAMS "$<TARGET_FILE:ferrox-render>" DESTINATION bin)

install(FILES ${PROJECT_SOURCE_DIR}/packaging/ferrox-stomp.desktop DESTINATION share/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/ferrox-stomp.svg DESTINATION share/icons/hicolor/scalable/apps)

find_program(FERROX_RSVG_CONVERT rsvg-convert REQUIRED)
find_program(FERROX_GZIP gzip REQUIRED)
install(CODE "
    set(FERROX_SOURCE_DIR \"${PROJECT_SOURCE_DIR}\")
    set(FERROX_STRIP \"${CMAKE_STRIP}\")
    set(FERROX_RSVG_CONVERT \"${FERROX_RSVG_CONVERT}\")
    set(FERROX_GZIP \"${FERROX_GZIP}\")
    set(FERROX_PACKAGE_NAME ferrox-stomp)")
install(SCRIPT ${CMAKE_CURRENT_LIST_DIR}/PackageStaging.cmake)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ferrox-stomp)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "${FERROX_VENDOR}")
set(CPACK_PACKAGE_CONTACT "${FERROX_VENDOR} <${FERROX_VENDOR_EMAIL}>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "heavy-metal distortion pedal for guitar (VST3, LV2, standalone)")
# CPack puts the summary above this text, indents each line and turns the empty line into " .".
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Ferrox Stomp models an analog heavy-metal distortion pedal per sample: input
filters, two gain stages, a drive stage, diode clippers solved from diode
equations and a three-band tone stack, in nine circuit variants. An optional
2x oversampling (HQ), impulse-response voicing for two variants, a dry/wet
blend and a keyed noise gate complete it.

The package holds the VST3 plug-in in /usr/lib/vst3, the LV2 plug-in in
/usr/lib/lv2, the standalone application ferrox-stomp (JACK or ALSA) and the
offline renderer ferrox-render.")
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${FERROX_VENDOR_URL}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${FERROX_VENDOR} <${FERROX_VENDOR_EMAIL}>")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The Standalone opens libjack at run time (dlopen), so dpkg-shlibdeps cannot see it.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libjack-jackd2-0 | libjack-0.125")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
