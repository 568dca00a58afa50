# Run by cpack after the install into the staging directory: gives the Debian
# package's files the form Debian asks for.
#   - The program is stripped as Debian's own packages are (dh_strip): of its
#     symbols, and of the .comment and .note sections.
#   - The manual page is compressed, and the licence and the changelog go into
#     the package's doc directory as copyright and changelog.gz. Compression is
#     gzip -9n: smallest, with no name or time in the header, so that the
#     package repeats byte for byte.
# Modes are set afterwards, for every file alike, by normalise.cmake.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
    return()
endif()

find_program(gzip gzip)
if(NOT gzip)
    message(FATAL_ERROR "debian-staging: gzip is needed to make the Debian package")
endif()
set(root "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
set(source "${CPACK_HAMMING_SOURCE_DIR}")
set(docdir "${root}/${CPACK_HAMMING_DOCDIR}")

execute_process(COMMAND ${CPACK_HAMMING_STRIP} --remove-section=.comment --remove-section=.note
                        "${root}/${CPACK_HAMMING_BINDIR}/hamming"
    RESULT_VARIABLE status ERROR_VARIABLE errors)
if(NOT status STREQUAL "0")
    message(FATAL_ERROR "debian-staging: '${CPACK_HAMMING_STRIP}' could not strip the program: ${errors}")
endif()

# Replaces file `path` with its gzip -9n compression, `path`.gz.
function(compress path)
    execute_process(COMMAND ${gzip} -9n "${path}" RESULT_VARIABLE status)
    if(NOT status STREQUAL "0")
        message(FATAL_ERROR "debian-staging: gzip could not compress ${path}")
    endif()
endfunction()

compress("${root}/${CPACK_HAMMING_MANDIR}/man1/hamming.1")

# The RFC 2822 date Debian's changelog takes, "Wed, 23 Dec 2026 00:00:00 +0000"
# for the ISO date "2026-12-23".
function(debian_date iso out)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C TZ=UTC date -u -R -d "${iso}"
        OUTPUT_VARIABLE date OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status)
    if(NOT status STREQUAL "0" OR date STREQUAL "")
        message(FATAL_ERROR "debian-staging: GNU date could not read the date '${iso}'")
    endif()
    set(${out} "${date}" PARENT_SCOPE)
endfunction()

# CHANGELOG.md in Debian's changelog format. A line "## <version> - <date>"
# opens an entry, "- " a change and an indented line goes on with it; the rest
# is prose for readers of the Markdown file.
file(READ "${source}/CHANGELOG.md" markdown)
string(REPLACE ";" "<semicolon>" markdown "${markdown}")
string(REPLACE "`" "" markdown "${markdown}")
string(REPLACE "\n" ";" lines "${markdown}")
set(debian "")
set(trailer "")
foreach(line IN LISTS lines)
    if(line MATCHES "^## ([^ ]+) - ([0-9-]+)$")
        debian_date("${CMAKE_MATCH_2}" date)
        string(APPEND debian "${trailer}hamming (${CMAKE_MATCH_1}) unstable<semicolon> urgency=medium\n\n")
        set(trailer "\n -- ${CPACK_DEBIAN_PACKAGE_MAINTAINER}  ${date}\n\n")
    elseif(trailer AND line MATCHES "^- (.*)$")
        string(APPEND debian "  * ${CMAKE_MATCH_1}\n")
    elseif(trailer AND line MATCHES "^  +(.*)$")
        string(APPEND debian "    ${CMAKE_MATCH_1}\n")
    endif()
endforeach()
if(NOT trailer)
    message(FATAL_ERROR "debian-staging: CHANGELOG.md has no '## <version> - <date>' heading")
endif()
string(REGEX REPLACE "\n+$" "\n" trailer "${trailer}")
string(APPEND debian "${trailer}")
string(REPLACE "<semicolon>" ";" debian "${debian}")

file(MAKE_DIRECTORY "${docdir}")
file(WRITE "${docdir}/changelog" "${debian}")
compress("${docdir}/changelog")

# The licence in Debian's machine-readable copyright format; MIT is "Expat" there.
file(READ "${source}/LICENSE" licence)
if(NOT licence MATCHES "\nCopyright \\(c\\) ([^\n]+)\n\n(.*)$")
    message(FATAL_ERROR "debian-staging: LICENSE has no 'Copyright (c) ...' line followed by its terms")
endif()
set(holder "${CMAKE_MATCH_1}")
string(STRIP "${CMAKE_MATCH_2}" terms)
string(REPLACE "\n\n" "\n.\n" terms "${terms}")
string(REPLACE "\n" "\n " terms "${terms}")
file(WRITE "${docdir}/copyright"
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: hamming

Files: *
Copyright: ${holder}
License: Expat
 ${terms}
")
