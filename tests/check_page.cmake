# Loads the web page PAGE, which runs the hamming.wasm beside it, in headless
# Chromium, and checks what it shows: its standard output block must equal
# the file EXPECTED byte for byte, its standard error block be empty, and its
# status say the program exited with 0. PROGRAM is the module to run; one
# other than the hamming.wasm beside PAGE (a control's) runs in a copy of the
# page under SCRATCH.
function(fail what)
    message(FATAL_ERROR "${PROGRAM}, run by ${PAGE}, ${what}")
endfunction()
find_program(chromium chromium)
if(NOT chromium)
    message(FATAL_ERROR "chromium is needed for this test, and is not installed: install chromium (Debian/Ubuntu)")
endif()
get_filename_component(page_dir ${PAGE} DIRECTORY)
if(NOT PROGRAM STREQUAL "${page_dir}/hamming.wasm")
    file(REMOVE_RECURSE ${SCRATCH})
    file(MAKE_DIRECTORY ${SCRATCH})
    file(COPY_FILE ${PAGE} ${SCRATCH}/hamming.html)
    file(COPY_FILE ${PROGRAM} ${SCRATCH}/hamming.wasm)
    set(PAGE ${SCRATCH}/hamming.html)
endif()
# A page of the build's own, read from its files: without the sandbox, which
# takes user namespaces that a container may not give, and with a profile of
# the test's own. The virtual time lets the page's loading and running finish
# before the page is written out.
execute_process(COMMAND ${chromium} --headless --no-sandbox --disable-gpu --allow-file-access-from-files
                        --user-data-dir=${SCRATCH}.profile --virtual-time-budget=30000 --dump-dom file://${PAGE}
    OUTPUT_FILE ${SCRATCH}.html ERROR_FILE ${SCRATCH}.err RESULT_VARIABLE status)
file(REMOVE_RECURSE ${SCRATCH}.profile)
if(NOT status STREQUAL "0")
    file(READ ${SCRATCH}.err errors)
    fail("could not be loaded: chromium exited with ${status}:\n${errors}")
endif()
file(READ ${SCRATCH}.html shown)
foreach(block output errors status)
    if(NOT shown MATCHES "<[a-z]+ id=\"${block}\">([^<]*)</")
        fail("shows no ${block} block; the page was:\n${shown}")
    endif()
    set(${block} "${CMAKE_MATCH_1}")
endforeach()
file(READ ${EXPECTED} expected)
if(NOT output STREQUAL expected)
    fail("shows:\n${output}\ninstead of:\n${expected}\n(${status})")
endif()
if(NOT errors STREQUAL "")
    fail("shows on standard error:\n${errors}")
endif()
if(NOT status STREQUAL "hamming.wasm exited with status 0.")
    fail("says '${status}' where it must say the program exited with status 0")
endif()
