# Read by cpack before it makes each package (CPACK_GENERATOR names which).
#  1. Stops where the package would come out wrong: the Debian package is made
#     for the build machine's architecture, so it is made from host builds only.
#  2. Sets SOURCE_DATE_EPOCH, the timestamp inside the packages, to midnight UTC
#     of the release date in CHANGELOG.md, unless the environment sets it.
#  3. For the source archive, copies the files it holds into the staging
#     directory CPack archives: the tracked files of a git checkout, or, in an
#     unpacked source archive, the files its MANIFEST lists. The archive gets a
#     MANIFEST of its own, so an archive made from it holds the same files.

function(stop what)
    message(FATAL_ERROR "hamming packaging: ${what}")
endfunction()

if(CPACK_GENERATOR STREQUAL "DEB" AND CPACK_HAMMING_CROSSCOMPILING)
    stop("the Debian package is made from host builds only; this build is for "
         "${CPACK_HAMMING_SYSTEM_NAME} on another architecture.")
endif()

if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C TZ=UTC
                            date -u -d "${CPACK_HAMMING_RELEASE_DATE}" +%s
        OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status)
    if(NOT status STREQUAL "0" OR NOT epoch MATCHES "^[0-9]+$")
        stop("GNU date could not read the release date '${CPACK_HAMMING_RELEASE_DATE}'")
    endif()
    set(ENV{SOURCE_DATE_EPOCH} "${epoch}")
endif()

if(NOT CPACK_GENERATOR STREQUAL "TGZ")
    return()
endif()

set(source "${CPACK_HAMMING_SOURCE_DIR}")
find_program(git git)
if(git AND EXISTS "${source}/.git")
    execute_process(COMMAND ${git} -c core.quotePath=false ls-files
        WORKING_DIRECTORY "${source}"
        OUTPUT_VARIABLE listing RESULT_VARIABLE status ERROR_VARIABLE errors)
    if(NOT status STREQUAL "0")
        stop("git could not list the tracked files of ${source}: ${errors}")
    endif()
    set(origin "the tracked files of ${source}")
elseif(EXISTS "${source}/MANIFEST")
    file(READ "${source}/MANIFEST" listing)
    set(origin "the files ${source}/MANIFEST lists")
else()
    stop("${source} is neither a git checkout nor an unpacked source archive with a MANIFEST, "
         "so which files make the source archive is not known.")
endif()
string(REGEX REPLACE "\n$" "" listing "${listing}")
string(REPLACE "\n" ";" files "${listing}")
list(REMOVE_ITEM files MANIFEST)
list(SORT files)
if(NOT files)
    stop("no files to archive: ${origin} are none")
endif()

set(top "${CPACK_HAMMING_SOURCE_STAGING}/${CPACK_SOURCE_PACKAGE_FILE_NAME}")
file(REMOVE_RECURSE "${CPACK_HAMMING_SOURCE_STAGING}")
file(MAKE_DIRECTORY "${top}")
foreach(file IN LISTS files)
    if(file MATCHES "^\"" OR NOT EXISTS "${source}/${file}" OR IS_DIRECTORY "${source}/${file}")
        stop("cannot archive '${file}', one of ${origin}: it is missing, a directory, "
             "or has a name git quotes")
    endif()
    get_filename_component(directory "${top}/${file}" DIRECTORY)
    file(COPY "${source}/${file}" DESTINATION "${directory}")
endforeach()
list(JOIN files "\n" manifest)
file(WRITE "${top}/MANIFEST" "${manifest}\n")
