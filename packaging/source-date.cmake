# Read by cpack before it makes each package. The timestamps inside a package are
# those of the commit it is made from (of the changelog, in an unpacked source
# archive), not of the build, so that two builds of one commit give the same
# package. A SOURCE_DATE_EPOCH already in the environment wins.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
    return()
endif()
set(source_date "")
find_program(git git)
if(git AND EXISTS "${CPACK_HAMMING_SOURCE_DIR}/.git")
    execute_process(COMMAND ${git} log -1 --format=%ct
        WORKING_DIRECTORY "${CPACK_HAMMING_SOURCE_DIR}"
        OUTPUT_VARIABLE source_date OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
endif()
if(NOT source_date MATCHES "^[0-9]+$")
    file(TIMESTAMP "${CPACK_HAMMING_SOURCE_DIR}/CHANGELOG.md" source_date "%s" UTC)
endif()
set(ENV{SOURCE_DATE_EPOCH} "${source_date}")
