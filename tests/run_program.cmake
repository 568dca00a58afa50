# Runs the built program once and checks what it did.
#   PROGRAM   the program
#   EMULATOR  "|"-separated command that runs PROGRAM in a cross build (qemu-user,
#             Wine); empty in a native one
#   MODE      terminal: standard output a terminal (script gives the program one),
#                     which must show the file EXPECTED byte for byte, but
#                     for the terminal's CR LF at each line end, exit status 0
#             output: standard output must equal the file EXPECTED byte for byte,
#                     exit status 0, nothing on standard error; ARGS holds
#                     "|"-separated arguments, each of which the program is
#                     given alone, as the first, and then all of them
#             full:   standard output on /dev/full
#             full_line_buffered, full_unbuffered: the same, with standard output
#                     made line-buffered or unbuffered by stdbuf, so that the write
#                     fails while the line is being written instead of at the end
#             closed: standard output closed
#             close:  the close of standard output fails with EIO, injected by strace
#             close_without_reason: the close fails with no error number, made
#                     so by the library PRELOAD, preloaded into the program
#             pipe_ignored: standard output a pipe whose reader has gone, SIGPIPE
#                     ignored
#             size_ignored: standard output a file, past a file size limit of
#                     0 (ulimit -f), SIGXFSZ ignored
#             (all these must exit 1 with one "hamming: write error" line on
#             standard error, with the system's reason where it gives one, and the full ones with unbuffered or line-buffered
#             output must write in as many calls as that mode makes)
#             pipe, size: the same with the signals' own action, which must end
#                     the program, as a shell reports it (128 + the signal's
#                     number), with nothing on standard error
#   REASON_MAY_BE_UNKNOWN  ON where the system may give no reason for a failed
#             write: "hamming: write error" alone is then right too
#   SCRATCH   a path prefix for the files this run writes
# Which modes a build can run is settled when it is configured (CMakeLists.txt).
# A tool that a mode needs and does not find fails the run, naming its package.
# The skip, "hamming test skipped: strace cannot trace here", is for a
# machine that denies ptrace, which only a run can tell: the failed-close and
# the buffering modes need strace.

include(${CMAKE_CURRENT_LIST_DIR}/program_facts.cmake)
# The line on standard error for a failed write of reason $1.
function(write_error_line reason out)
    set(${out} "${fact_write_error}${fact_reason_separator}${reason}\n" PARENT_SCOPE)
endfunction()

function(fail what)
    message(FATAL_ERROR "${PROGRAM} ${what}")
endfunction()

# What the program wrote, byte for byte: execute_process's OUTPUT_VARIABLE and
# ERROR_VARIABLE would drop the CR of a CR LF, so the streams go to files.
function(read_bytes file out_text out_hex)
    file(READ ${file} text)
    file(READ ${file} hex HEX)
    set(${out_text} "${text}" PARENT_SCOPE)
    set(${out_hex} "${hex}" PARENT_SCOPE)
endfunction()

function(require_program variable name package)
    find_program(${variable} ${name})
    if(NOT ${variable})
        message(FATAL_ERROR "${name} is needed for this test, and is not installed: "
                            "install ${package} (Debian/Ubuntu)")
    endif()
endfunction()

# Whether this machine lets strace trace is known only when it runs: some
# containers deny ptrace. There the test is reported as skipped.
macro(skip_unless_strace_traces)
    execute_process(COMMAND ${strace} -o ${SCRATCH}.probe ${CMAKE_COMMAND} -E true
        ERROR_VARIABLE probe_errors RESULT_VARIABLE probe_status)
    if(NOT probe_status STREQUAL "0")
        string(STRIP "${probe_errors}" probe_errors)
        if(probe_errors MATCHES "Operation not permitted")
            message("hamming test skipped: strace cannot trace here: ${probe_errors}")
            return()
        endif()
        fail("could not be traced: strace failed on a trivial command (${probe_status}):\n${probe_errors}")
    endif()
endmacro()

string(REPLACE "|" ";" emulator "${EMULATOR}")
set(run ${emulator} ${PROGRAM})

if(MODE STREQUAL "terminal")
    # The program's standard streams are the terminal, whose line ends are
    # carriage return and line feed: nothing else may differ.
    require_program(script script bsdutils)
    set(command exec)
    foreach(word IN LISTS run)
        string(REPLACE "'" "'\\''" word "${word}")
        string(APPEND command " '${word}'")
    endforeach()
    execute_process(COMMAND ${script} -q -e -c "${command}" /dev/null
        OUTPUT_FILE ${SCRATCH}.out ERROR_FILE ${SCRATCH}.err RESULT_VARIABLE status)
    read_bytes(${SCRATCH}.out output output_hex)
    read_bytes(${EXPECTED} expected expected_hex)
    string(REPLACE "0a" "0d0a" expected_hex "${expected_hex}")
    if(NOT output_hex STREQUAL expected_hex)
        fail("showed on a terminal:\n${output}\ninstead of:\n${expected}\n"
             "(in hex ${output_hex}\ninstead of ${expected_hex})")
    endif()
    if(NOT status STREQUAL fact_written_status)
        fail("exited with ${status} instead of ${fact_written_status} on a terminal")
    endif()
    return()
endif()

if(MODE STREQUAL "output")
    # With arguments, the program runs with each alone, as the first, then
    # with them all.
    string(REPLACE "|" ";" program_args "${ARGS}")
    list(LENGTH program_args count)
    read_bytes(${EXPECTED} expected expected_hex)
    foreach(index RANGE ${count})
        if(index LESS count)
            list(GET program_args ${index} args)
        else()
            set(args ${program_args})
        endif()
        execute_process(COMMAND ${run} ${args}
            OUTPUT_FILE ${SCRATCH}.out ERROR_FILE ${SCRATCH}.err RESULT_VARIABLE status)
        read_bytes(${SCRATCH}.out output output_hex)
        if(NOT output_hex STREQUAL expected_hex)
            fail("printed, given the arguments '${args}':\n${output}\ninstead of:\n${expected}\n"
                 "(in hex ${output_hex}\ninstead of ${expected_hex})")
        endif()
        read_bytes(${SCRATCH}.err errors errors_hex)
        if(NOT errors_hex STREQUAL "")
            fail("wrote on standard error:\n${errors}")
        endif()
        if(NOT status STREQUAL fact_written_status)
            fail("exited with ${status} instead of ${fact_written_status}")
        endif()
    endforeach()
    return()
endif()

set(expected_status ${fact_write_error_status})
if(MODE MATCHES "^full")
    if(MODE STREQUAL "full")
        set(stdbuf "")
    else()
        require_program(stdbuf_program stdbuf coreutils)
        require_program(strace strace strace)
        if(MODE STREQUAL "full_line_buffered")
            set(stdbuf ${stdbuf_program} -oL)
        else()
            set(stdbuf ${stdbuf_program} -o0)
        endif()
        # AddressSanitizer must come first among the libraries, and stdbuf's comes
        # before it; LeakSanitizer refuses to run under ptrace. The sanitizers
        # still check the rest. strace counts the writes (at the end).
        set(ENV{ASAN_OPTIONS} "verify_asan_link_order=0:detect_leaks=0")
        skip_unless_strace_traces()
        set(stdbuf ${strace} -f -o ${SCRATCH}.trace -e trace=write ${stdbuf})
    endif()
    execute_process(COMMAND ${stdbuf} ${run} OUTPUT_FILE /dev/full
        ERROR_FILE ${SCRATCH}.err RESULT_VARIABLE status)
    write_error_line("${fact_full_reason}" expected_errors)
elseif(MODE MATCHES "^(pipe|size)")
    require_program(shell sh dash)
    # The program's own status, as the shell reports it, comes out in a file.
    if(MODE MATCHES "^pipe")
        string(REPLACE SIG "" signal ${fact_pipe_signal})
        set(expected_status ${fact_pipe_status})
        write_error_line("${fact_pipe_reason}" expected_errors)
        # A fifo's write end whose only reader, the shell's own, is closed
        # before the program starts: no process can still be reading, however
        # late the system schedules it. (Opening a fifo for reading and
        # writing at once, so that neither open waits, is Linux's.)
        set(script [=[
mkfifo "$0.fifo"
exec 3<>"$0.fifo" 4>"$0.fifo" 3<&-
"$@" >&4 4>&- 2>"$0.err"
echo $? >"$0.status"]=])
    else()
        string(REPLACE SIG "" signal ${fact_size_signal})
        set(expected_status ${fact_size_status})
        write_error_line("${fact_size_reason}" expected_errors)
        # The limit is the program's alone: its messages go through a pipe.
        set(script [=[
{ (ulimit -f 0; exec "$@" >"$0.out" 2>&3); echo $? >"$0.status"; } 3>&1 | cat >"$0.err"]=])
    endif()
    if(MODE MATCHES "_ignored$")
        set(script "trap '' ${signal}\n${script}")
        set(expected_status ${fact_write_error_status})
    else()
        set(expected_errors "${fact_signal_message}")
    endif()
    file(REMOVE ${SCRATCH}.fifo ${SCRATCH}.status)
    execute_process(COMMAND ${shell} -c "${script}" ${SCRATCH} ${run} RESULT_VARIABLE shell_status)
    if(NOT shell_status STREQUAL "0")
        fail("could not be run with a ${MODE} (the shell exited with ${shell_status})")
    endif()
    file(STRINGS ${SCRATCH}.status status)
elseif(MODE STREQUAL "closed")
    require_program(shell sh dash)
    # A preloaded library that opens a file at start-up (libfaketime does) would
    # take the free descriptor 1 and receive the line; the program cannot tell
    # that from a redirection, so the test runs it without the preload. (An exit
    # of 0 here, reported below, means something else still took descriptor 1,
    # such as a library in /etc/ld.so.preload.)
    unset(ENV{LD_PRELOAD})
    execute_process(COMMAND ${shell} -c "exec \"$@\" >&-" sh ${run}
        ERROR_FILE ${SCRATCH}.err RESULT_VARIABLE status)
    write_error_line("${fact_closed_reason}" expected_errors)
elseif(MODE STREQUAL "close")
    require_program(strace strace strace)
    skip_unless_strace_traces()
    # LeakSanitizer refuses to run under ptrace; a sanitized build still checks the rest.
    set(ENV{ASAN_OPTIONS} "detect_leaks=0")

    # strace runs in the C locale, so that its own text in the trace is ASCII
    # whatever the caller's locale; the trace is read as UTF-8 all the same.
    set(strace ${CMAKE_COMMAND} -E env LC_ALL=C ${strace})

    # The run is deterministic, so the close of descriptor 1 is the same call each time:
    # count the closes of a clean run, then fail that one.
    execute_process(COMMAND ${strace} -o ${SCRATCH}.trace -e trace=close ${run}
        OUTPUT_FILE ${SCRATCH}.out RESULT_VARIABLE status)
    if(NOT status STREQUAL "0")
        fail("exited with ${status} under strace without a fault")
    endif()
    file(STRINGS ${SCRATCH}.trace closes REGEX "^close\\(" ENCODING UTF-8)
    set(call 0)
    foreach(line IN LISTS closes)
        math(EXPR call "${call} + 1")
        if(line MATCHES "^close\\(1\\)")
            set(stdout_call ${call})
            break()
        endif()
    endforeach()
    if(NOT stdout_call)
        fail("never closed its standard output")
    endif()

    execute_process(COMMAND ${strace} -o ${SCRATCH}.trace -e trace=close
                            -e inject=close:error=EIO:when=${stdout_call} ${run}
        OUTPUT_FILE ${SCRATCH}.out ERROR_FILE ${SCRATCH}.err RESULT_VARIABLE status)
    file(STRINGS ${SCRATCH}.trace injected REGEX "^close\\(1\\).*EIO.*INJECTED" ENCODING UTF-8)
    if(NOT injected)
        fail("was not made to fail its close of standard output (call ${stdout_call})")
    endif()
    write_error_line("${fact_close_reason}" expected_errors)
elseif(MODE STREQUAL "close_without_reason")
    # AddressSanitizer must come first among the libraries, and the preloaded
    # one comes before it. LD_PRELOAD splits at spaces, so it names the
    # library alone, and the loader finds it on LD_LIBRARY_PATH, which does not.
    set(ENV{ASAN_OPTIONS} "verify_asan_link_order=0")
    get_filename_component(preload_dir ${PRELOAD} DIRECTORY)
    get_filename_component(preload_name ${PRELOAD} NAME)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env LD_PRELOAD=${preload_name} LD_LIBRARY_PATH=${preload_dir} ${run}
        OUTPUT_FILE ${SCRATCH}.out ERROR_FILE ${SCRATCH}.err RESULT_VARIABLE status)
    set(expected_errors "${fact_write_error}\n")
else()
    message(FATAL_ERROR "unknown MODE '${MODE}'")
endif()
if(NOT status STREQUAL expected_status)
    fail("exited with ${status} instead of ${expected_status} when its output could not be written")
endif()
read_bytes(${SCRATCH}.err errors errors_hex)
# Where the system may give no reason for a failed write, the line without
# one is right too, but never another reason.
if(REASON_MAY_BE_UNKNOWN AND expected_errors MATCHES "^${fact_write_error}${fact_reason_separator}" AND
   errors STREQUAL "${fact_write_error}\n")
    set(expected_errors "${errors}")
endif()
string(HEX "${expected_errors}" expected_errors_hex)
if(NOT errors_hex STREQUAL expected_errors_hex)
    fail("wrote on standard error:\n${errors}\ninstead of:\n${expected_errors}\n"
         "(in hex ${errors_hex}\ninstead of ${expected_errors_hex})")
endif()

# The buffering mode shows in the program's writes: line buffering writes the
# line in one call, at its end, and no buffering one call a term or more.
if(MODE MATCHES "^full_")
    file(STRINGS ${SCRATCH}.trace writes REGEX "write\\(1, ")
    list(LENGTH writes count)
    file(STRINGS ${EXPECTED} expected_line)
    string(REGEX MATCHALL "[+]" separators "${expected_line}")
    list(LENGTH separators terms)
    if(MODE STREQUAL "full_line_buffered" AND NOT count EQUAL 1)
        fail("wrote its output in ${count} calls, where line buffering writes one")
    elseif(MODE STREQUAL "full_unbuffered" AND count LESS_EQUAL terms)
        fail("wrote its output in ${count} calls, where no buffering writes one a term or more")
    endif()
endif()
