# Runs at install time, after the artefacts are staged (cmake/Packaging.cmake sets the FERROX_ variables): finishes
# the tree the way Debian policy and lintian expect of a package. Binaries lose their symbol tables, as dh_strip
# does; man pages and the changelog are compressed with gzip -9n (no name or time stamp, so the bytes depend only on
# the content); the copyright file gets the fonts' licence texts from resources/fonts/; the icon is rendered to the
# bitmap sizes that menus and docks ask the hicolor theme for.

set(root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
set(packaging "${FERROX_SOURCE_DIR}/packaging")
set(doc "${root}/share/doc/${FERROX_PACKAGE_NAME}")

function(ferrox_run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE result)

    if(NOT result EQUAL 0)
        message(FATAL_ERROR "Packaging step failed (${result}): ${ARGN}")
    endif()
endfunction()

function(ferrox_gzip source destination)
    get_filename_component(folder "${destination}" DIRECTORY)
    file(MAKE_DIRECTORY "${folder}")
    execute_process(COMMAND "${FERROX_GZIP}" -9 -n -c "${source}" OUTPUT_FILE "${destination}" RESULT_VARIABLE result)

    if(NOT result EQUAL 0)
        message(FATAL_ERROR "gzip failed for ${source}")
    endif()

    file(CHMOD "${destination}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endfunction()

# Executables keep their dynamic symbols; shared objects also lose what the dynamic linker does not need.
foreach(program ferrox-stomp ferrox-render)
    ferrox_run("${FERROX_STRIP}" --remove-section=.comment --remove-section=.note "${root}/bin/${program}")
endforeach()

file(GLOB_RECURSE shared_objects "${root}/lib/vst3/*.so" "${root}/lib/lv2/*.so")

foreach(object IN LISTS shared_objects)
    ferrox_run("${FERROX_STRIP}" --remove-section=.comment --remove-section=.note --strip-unneeded "${object}")
endforeach()

foreach(page ferrox-stomp.1 ferrox-render.1)
    ferrox_gzip("${packaging}/${page}" "${root}/share/man/man1/${page}.gz")
endforeach()

# A native package (version without a Debian revision) keeps its Debian changelog as changelog.gz.
ferrox_gzip("${packaging}/changelog" "${doc}/changelog.gz")

# The copyright file in the machine-readable format: each licence text indented by one space, empty lines as " .".
function(ferrox_licence_text file out_var)
    file(READ "${file}" text)
    string(REGEX REPLACE "^.*as shipped with the Debian package [^:]*:\n+" "" text "${text}")
    string(REGEX REPLACE "\n+$" "" text "${text}")
    string(REGEX REPLACE "[ \t]+\n" "\n" text "${text}")
    string(REPLACE "\n" "\n " formatted " ${text}")
    # Twice, because neighbouring empty lines share the newline between them.
    string(REPLACE "\n \n" "\n .\n" formatted "${formatted}")
    string(REPLACE "\n \n" "\n .\n" formatted "${formatted}")
    set(${out_var} "${formatted}" PARENT_SCOPE)
endfunction()

ferrox_licence_text("${FERROX_SOURCE_DIR}/resources/fonts/LICENSE-PTSans.txt" PTSANS_LICENSE)
ferrox_licence_text("${FERROX_SOURCE_DIR}/resources/fonts/LICENSE-FontAwesome.txt" FONTAWESOME_LICENSE)
configure_file("${packaging}/copyright.in" "${doc}/copyright" @ONLY)
file(CHMOD "${doc}/copyright" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

foreach(size 48 128 256)
    set(icon "${root}/share/icons/hicolor/${size}x${size}/apps/${FERROX_PACKAGE_NAME}.png")
    get_filename_component(folder "${icon}" DIRECTORY)
    file(MAKE_DIRECTORY "${folder}")
    ferrox_run("${FERROX_RSVG_CONVERT}" -w ${size} -h ${size} "${packaging}/${FERROX_PACKAGE_NAME}.svg" -o "${icon}")
    file(CHMOD "${icon}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endforeach()
