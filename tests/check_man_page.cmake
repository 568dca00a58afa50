# Checks a manual page: its heading carries VERSION and its release day DATE,
# groff finds nothing to warn about, and mandoc's lint finds no fault.
#   PAGE             the page to check
#   BUILD_DIR        with PREFIX, a build directory to install under PREFIX
#                    first: man must then find the page installed there
#   VERSION, DATE    the version and day the heading must carry
# Fails, naming it, when a tool it needs is missing.

function(require_program variable name)
    find_program(${variable} ${name})
    if(NOT ${variable})
        message(FATAL_ERROR "${name} is needed to check the manual page, and is not installed")
    endif()
endfunction()

function(run)
    execute_process(COMMAND ${ARGN} OUTPUT_VARIABLE output ERROR_VARIABLE output
                    RESULT_VARIABLE status)
    if(NOT status STREQUAL "0")
        string(REPLACE ";" " " command "${ARGN}")
        message(FATAL_ERROR "${command} failed (${status}):\n${output}")
    endif()
    set(output "${output}" PARENT_SCOPE)
endfunction()

require_program(groff groff)
require_program(mandoc mandoc)
if(BUILD_DIR)
    require_program(man man)
    run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX})
    set(ENV{MANPATH} ${PREFIX}/share/man)
    run(${man} -w hamming)
    string(STRIP "${output}" found)
    file(REAL_PATH ${found} found)
    file(GLOB_RECURSE installed ${PREFIX}/hamming.1)
    if(NOT installed OR NOT found STREQUAL installed)
        message(FATAL_ERROR "man finds '${found}', not the page installed under ${PREFIX}")
    endif()
endif()

file(STRINGS ${PAGE} heading LIMIT_COUNT 1)
string(REGEX REPLACE "([.+])" "\\\\\\1" version_pattern "${VERSION}")
if(NOT heading MATCHES "^\\.TH HAMMING 1 ${DATE} \"hamming ${version_pattern}\"")
    message(FATAL_ERROR "${PAGE} does not carry version ${VERSION} of ${DATE}: ${heading}")
endif()
run(${groff} -man -ww -z ${PAGE})
if(NOT output STREQUAL "")
    message(FATAL_ERROR "groff warns about ${PAGE}:\n${output}")
endif()
run(${mandoc} -Tlint ${PAGE})
message("${PAGE} carries version ${VERSION} of ${DATE}, and groff and mandoc find no fault")
