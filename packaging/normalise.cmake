# Run by cpack after it has made each package, before copying it to the build
# directory. It makes each package anew with the standard tools, so that the
# bytes depend on nothing but the files and SOURCE_DATE_EPOCH:
#   - every directory 0755, every file 0644 but executables 0755, owner 0:0
#     (root), members sorted by name, every timestamp SOURCE_DATE_EPOCH;
#   - the Debian package's Installed-Size from the sizes of its files, where
#     CPack adds the sizes of the directories too, which differ between file
#     systems.
# The Debian package is rebuilt by dpkg-deb from the package CPack made (its
# control fields, md5sums and files); the source archive by GNU tar and gzip -9n
# from the staging directory cpack-project.cmake filled (which stops when there
# is nothing to archive). A Debian package without the program stops the build.

function(stop what)
    message(FATAL_ERROR "hamming packaging: ${what}")
endfunction()

# Runs a command, with the C locale, and stops with `what` if it fails.
function(run what)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C ${ARGN}
        RESULT_VARIABLE status ERROR_VARIABLE errors)
    if(NOT status STREQUAL "0")
        stop("${what} failed: ${errors}")
    endif()
endfunction()

# Sets every mode under `root`, and its own: directories and executables 0755,
# other files 0644; and every time to SOURCE_DATE_EPOCH, which dpkg-deb would
# otherwise take from any entry older than that.
function(normalise_entries root)
    set(executable OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                   WORLD_READ WORLD_EXECUTE)
    set(readable OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
    file(GLOB_RECURSE entries LIST_DIRECTORIES true "${root}/*")
    foreach(entry IN LISTS entries)
        if(IS_SYMLINK "${entry}")
            continue()
        endif()
        if(IS_DIRECTORY "${entry}")
            file(CHMOD "${entry}" PERMISSIONS ${executable})
            continue()
        endif()
        execute_process(COMMAND test -x "${entry}" RESULT_VARIABLE not_executable)
        if(not_executable STREQUAL "0")
            file(CHMOD "${entry}" PERMISSIONS ${executable})
        else()
            file(CHMOD "${entry}" PERMISSIONS ${readable})
        endif()
    endforeach()
    file(CHMOD "${root}" PERMISSIONS ${executable})
    run("touch" touch -h -d "@$ENV{SOURCE_DATE_EPOCH}" "${root}" ${entries})
endfunction()

if(NOT "$ENV{SOURCE_DATE_EPOCH}" MATCHES "^[0-9]+$")
    stop("SOURCE_DATE_EPOCH is '$ENV{SOURCE_DATE_EPOCH}', not a number of seconds")
endif()
list(LENGTH CPACK_PACKAGE_FILES package_count)
if(NOT package_count EQUAL 1)
    stop("expected one ${CPACK_GENERATOR} package, CPack made: ${CPACK_PACKAGE_FILES}")
endif()
set(package "${CPACK_PACKAGE_FILES}")
get_filename_component(work "${package}" DIRECTORY)
set(work "${work}/normalise")
file(REMOVE_RECURSE "${work}")
file(MAKE_DIRECTORY "${work}")

if(CPACK_GENERATOR STREQUAL "DEB")
    set(root "${work}/root")
    run("dpkg-deb --raw-extract of ${package}" dpkg-deb --raw-extract "${package}" "${root}")
    set(program "${CPACK_PACKAGING_INSTALL_PREFIX}/${CPACK_HAMMING_BINDIR}/hamming")
    if(NOT EXISTS "${root}${program}")
        stop("the Debian package CPack made does not hold ${program}")
    endif()
    # Installed-Size in KiB, rounded up, of the files but the control files.
    file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${root}" "${root}/*")
    set(bytes 0)
    foreach(file IN LISTS files)
        if(NOT file MATCHES "^DEBIAN/")
            file(SIZE "${root}/${file}" size)
            math(EXPR bytes "${bytes} + ${size}")
        endif()
    endforeach()
    math(EXPR kibibytes "(${bytes} + 1023) / 1024")
    file(READ "${root}/DEBIAN/control" control)
    string(REGEX REPLACE "\nInstalled-Size: [0-9]+\n" "\nInstalled-Size: ${kibibytes}\n"
           control "${control}")
    file(WRITE "${root}/DEBIAN/control" "${control}")

    normalise_entries("${root}")

    file(REMOVE "${package}")
    run("dpkg-deb --build" dpkg-deb --root-owner-group -Zxz --build "${root}" "${package}")
elseif(CPACK_GENERATOR STREQUAL "TGZ")
    set(staging "${CPACK_HAMMING_SOURCE_STAGING}")
    set(top "${CPACK_SOURCE_PACKAGE_FILE_NAME}")
    normalise_entries("${staging}/${top}")
    run("tar" tar --create --file "${work}/archive.tar" --directory "${staging}"
              --sort=name --format=gnu --owner=0 --group=0 --numeric-owner
              "--mtime=@$ENV{SOURCE_DATE_EPOCH}" "${top}")
    file(REMOVE "${package}")
    run("gzip" gzip -9n "${work}/archive.tar")
    file(RENAME "${work}/archive.tar.gz" "${package}")
else()
    stop("no rules to normalise a ${CPACK_GENERATOR} package")
endif()
file(REMOVE_RECURSE "${work}")
