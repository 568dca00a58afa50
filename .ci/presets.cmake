# The gates of the configure presets, for .ci/CMakeLists.txt: one for every
# preset that a user sees, each running .ci/preset with the facts of its
# vendor field (the compiler its name promises, packages beyond the build's,
# the controls that show its checkers report, the emulator that every test
# of a cross build runs through, the protections hardening-check need not
# find, its length where it is not the preset gate's, and "debian": "each"
# for a gate of each Debian release); and for the cross preset, one for
# every build of cmake/linux-targets.txt of this machine's Debian release or
# an older one.

# Sets OUT to field FIELD of preset JSON PRESET's vendor field: a string, an
# array as a list, or empty where it is not there.
function(vendor_field preset field out)
    string(JSON type ERROR_VARIABLE missing TYPE "${preset}" vendor hamming/ci ${field})
    set(value "")
    if(type STREQUAL "ARRAY")
        string(JSON count LENGTH "${preset}" vendor hamming/ci ${field})
        math(EXPR last "${count} - 1")
        foreach(index RANGE ${last})
            string(JSON item GET "${preset}" vendor hamming/ci ${field} ${index})
            list(APPEND value "${item}")
        endforeach()
    elseif(NOT missing)
        string(JSON value GET "${preset}" vendor hamming/ci ${field})
    endif()
    set(${out} "${value}" PARENT_SCOPE)
endfunction()

# The gates of each build of the table; a row of a release newer than this
# machine's is a build of that release's gate instead.
function(ci_linux_target_gates controls seconds)
    hamming_linux_builds(builds)
    foreach(build IN LISTS builds)
        hamming_linux_target(${build})
        if(NOT target_debian IN_LIST ci_debians)
            message(FATAL_ERROR "${hamming_linux_table}: the row of ${target_architecture} names the Debian "
                                "release '${target_debian}', which is none of ${ci_debians}")
        elseif(target_debian IN_LIST newer_debians)
            set_property(GLOBAL APPEND PROPERTY ci_builds_${target_debian} ${build})
            continue()
        endif()
        set(packages "${target_package} qemu-user")
        set(compiler GNU)
        if(target_compiler STREQUAL "clang")
            set(packages "${packages} clang")
            set(compiler Clang)
        endif()
        ci_gate(${build} .ci/preset "${target_triplet} with ${target_compiler} under ${target_qemu}" ""
                "${head_packages} ${packages}" ${head_cpus} ${seconds} "${head_shows}"
                ARGS cross ${compiler} ${target_qemu} "${controls}" "")
    endforeach()
endfunction()

ci_read_head(${CMAKE_CURRENT_SOURCE_DIR}/preset)
file(READ ${checkout}/CMakePresets.json presets)
string(JSON count LENGTH "${presets}" configurePresets)
math(EXPR last "${count} - 1")
foreach(index RANGE ${last})
    string(JSON preset GET "${presets}" configurePresets ${index})
    string(JSON hidden ERROR_VARIABLE none GET "${preset}" hidden)
    if(hidden)
        continue()
    endif()
    string(JSON name GET "${preset}" name)
    string(JSON about GET "${preset}" displayName)
    foreach(field compiler emulator exempt packages controls seconds debian)
        vendor_field("${preset}" ${field} ${field})
        list(JOIN ${field} " " ${field})
    endforeach()
    if(NOT seconds)
        set(seconds ${head_seconds})
    endif()
    set(controls "control_compiler_warnings ${controls}")
    if(name STREQUAL "cross")
        ci_linux_target_gates("${controls}" ${seconds})
        continue()
    elseif(debian AND NOT debian STREQUAL "each")
        message(FATAL_ERROR "CMakePresets.json: preset ${name} says \"debian\": \"${debian}\", where it is each")
    endif()
    if(NOT emulator)
        set(packages "${packages} devscripts")
    endif()
    ci_gate(${name} .ci/preset "${about}" "" "${head_packages} ${packages}" ${head_cpus} ${seconds} "${head_shows}"
            ARGS ${name} "${compiler}" "${emulator}" "${controls}" "${exempt}")
    if(debian)
        set_property(GLOBAL APPEND PROPERTY ci_each ${name})
    endif()
endforeach()
