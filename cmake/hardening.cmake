# Hardening for a Linux target, as Debian's packages have it, each flag kept only
# where this compiler and linker take it without a diagnostic, so every target
# gets the protections it has and a warnings-as-errors build stays clean:
#   - a position-independent executable;
#   - stack protection (-fstack-protector-strong) and stack-clash probes;
#   - the target's control-flow protection: x86's CET (-fcf-protection),
#     AArch64's BTI and PAC (-mbranch-protection=standard);
#   - on 32-bit PowerPC, the secure PLT (-msecure-plt), without which clang's
#     program would hold a writable, executable segment;
#   - fortified libc calls (_FORTIFY_SOURCE=2) where the build optimises, unless
#     the user's CXXFLAGS choose a level;
#   - relocations read-only and bound at start-up, and a non-executable stack
#     (-z relro, -z now, -z noexecstack).
# The user's own CXXFLAGS and LDFLAGS are kept as they are. Sets
# hardening_compile_flags to the compile flags it added, and says in a line
# "Hardening: ..." what the target got.
include(CheckCXXCompilerFlag)
include(CheckLinkerFlag)
include(CheckPIESupported)

set(CMAKE_POSITION_INDEPENDENT_CODE ON)
check_pie_supported()

# clang only warns of a flag that does nothing for its target; -Werror makes
# that a refusal, as GCC's is.
set(CMAKE_REQUIRED_FLAGS -Werror)
set(hardening_compile_flags "")
foreach(flag -fstack-protector-strong -fstack-clash-protection -fcf-protection
             -mbranch-protection=standard -msecure-plt)
    string(MAKE_C_IDENTIFIER "HAMMING_COMPILER_TAKES${flag}" taken)
    check_cxx_compiler_flag(${flag} ${taken})
    if(${taken})
        list(APPEND hardening_compile_flags ${flag})
    endif()
endforeach()
add_compile_options(${hardening_compile_flags})

# A linker flag it does not know is only a warning to GNU ld and lld; where
# warnings can be made fatal, the checks below make them so.
list(JOIN hardening_compile_flags " " CMAKE_REQUIRED_FLAGS)
check_linker_flag(CXX LINKER:--fatal-warnings HAMMING_LINKER_TAKES_FATAL_WARNINGS)
set(hardening_link_flags "")
foreach(flag -z,relro -z,now -z,noexecstack)
    string(MAKE_C_IDENTIFIER "HAMMING_LINKER_TAKES${flag}" taken)
    if(HAMMING_LINKER_TAKES_FATAL_WARNINGS)
        check_linker_flag(CXX LINKER:--fatal-warnings,${flag} ${taken})
    else()
        check_linker_flag(CXX LINKER:${flag} ${taken})
    endif()
    if(${taken})
        add_link_options(LINKER:${flag})
        list(APPEND hardening_link_flags ${flag})
    endif()
endforeach()
unset(CMAKE_REQUIRED_FLAGS)

set(fortify "CXXFLAGS' own _FORTIFY_SOURCE")
if(NOT CMAKE_CXX_FLAGS MATCHES "_FORTIFY_SOURCE")
    add_compile_definitions($<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
    set(fortify "_FORTIFY_SOURCE=2, but in Debug builds")
endif()
set(pie "no PIE")
if(CMAKE_CXX_LINK_PIE_SUPPORTED)
    set(pie "PIE")
endif()
list(JOIN hardening_compile_flags " " compile)
if(NOT compile)
    set(compile none)
endif()
list(JOIN hardening_link_flags " " link)
message(STATUS "Hardening: compile ${compile}; link ${link}; ${pie}; ${fortify}")
