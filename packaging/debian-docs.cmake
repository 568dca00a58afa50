# Run by cpack after the install into the staging directory: gives the Debian
# package the documentation Debian asks for. The manual page is compressed, and
# the licence and the changelog go into the package's doc directory as
# copyright and changelog.gz. Compression is gzip -9n: smallest, with no name or
# time in the header, so that the package repeats byte for byte.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
    return()
endif()

find_program(gzip gzip)
if(NOT gzip)
    message(FATAL_ERROR "debian-docs: gzip is needed to make the Debian package")
endif()
set(root "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
set(source "${CPACK_HAMMING_SOURCE_DIR}")
set(docdir "${root}/${CPACK_HAMMING_DOCDIR}")
set(readable OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

# Replaces file `path` with its gzip -9n compression, `path`.gz.
function(compress path)
    execute_process(COMMAND ${gzip} -9n "${path}" RESULT_VARIABLE status)
    if(NOT status STREQUAL "0")
        message(FATAL_ERROR "debian-docs: gzip could not compress ${path}")
    endif()
    file(CHMOD "${path}.gz" PERMISSIONS ${readable})
endfunction()

compress("${root}/${CPACK_HAMMING_MANDIR}/man1/hamming.1")

# "Wed, 23 Dec 2026 00:00:00 +0000" for the ISO date "2026-12-23".
function(debian_date iso out)
    if(NOT iso MATCHES "^([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$")
        message(FATAL_ERROR "debian-docs: '${iso}' is not a YYYY-MM-DD date")
    endif()
    set(year ${CMAKE_MATCH_1})
    math(EXPR month "${CMAKE_MATCH_2}")
    set(day ${CMAKE_MATCH_3})
    # Sakamoto's day of the week, 0 for Sunday.
    set(month_offsets 0 3 2 5 0 3 5 1 4 6 2 4)
    math(EXPR index "${month} - 1")
    list(GET month_offsets ${index} offset)
    set(y ${year})
    if(month LESS 3)
        math(EXPR y "${y} - 1")
    endif()
    math(EXPR weekday "(${y} + ${y} / 4 - ${y} / 100 + ${y} / 400 + ${offset} + ${day}) % 7")
    set(weekday_names Sun Mon Tue Wed Thu Fri Sat)
    set(month_names Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
    list(GET weekday_names ${weekday} weekday_name)
    list(GET month_names ${index} month_name)
    set(${out} "${weekday_name}, ${day} ${month_name} ${year} 00:00:00 +0000" PARENT_SCOPE)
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
    message(FATAL_ERROR "debian-docs: CHANGELOG.md has no '## <version> - <date>' heading")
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
    message(FATAL_ERROR "debian-docs: LICENSE has no 'Copyright (c) ...' line followed by its terms")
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
file(CHMOD "${docdir}/copyright" PERMISSIONS ${readable})
