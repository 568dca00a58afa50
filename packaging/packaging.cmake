# Release packages, made with CPack from the install rules:
#   cmake --build build --target package         build/hamming_<version>_<arch>.deb
#   cmake --build build --target package_source  build/hamming-<version>.tar.gz
# Both repeat byte for byte whatever the machine, path, umask, locale, time zone
# and file times: see cpack-project.cmake and normalise.cmake.

set(HAMMING_MAINTAINER "The hamming authors <hamming@example.org>"
    CACHE STRING "Maintainer field of the Debian package")

# Two paths packaging cannot take: CPack reads its staging paths as glob
# patterns, so under [ ] * or ? it would package no files; and CMake's Makefile
# rule for package_source hands the build directory to the shell with only its
# spaces escaped. In a build directory under such a path both targets fail,
# saying why, and the rest of the build is as anywhere else.
if(PROJECT_BINARY_DIR MATCHES "[][*?()&|<>'\"`]")
    string(CONCAT reason "hamming cannot be packaged in a build directory whose path holds a "
           "character that CPack or the shell would misread ([ ] * ? ( ) & | < > ' \" or `): "
           "${PROJECT_BINARY_DIR}. Build in another directory to package.")
    foreach(target package package_source)
        add_custom_target(${target} COMMAND ${CMAKE_COMMAND} -E echo "${reason}"
                                    COMMAND ${CMAKE_COMMAND} -E false VERBATIM)
    endforeach()
    return()
endif()

# Written to the CPack configuration as they stand, regular expressions included.
set(CPACK_VERBATIM_VARIABLES ON)
# The name, version and one-line summary are CPack's defaults, from project().
set(CPACK_PACKAGE_VENDOR "The hamming authors")
set(CPACK_PACKAGE_DESCRIPTION [[
hamming encodes one built-in ASCII message, 421.417.395.423, with a (127,120)
single-error-correcting Hamming code of even parity, and prints the codeword
on standard output as one line: a polynomial in x whose coefficients are the
codeword's bits, highest power first.

It takes no input; its exit status says whether the line was written.]])

set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${HAMMING_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_PACKAGE_FILE_NAME hamming-${PROJECT_VERSION})
# The source archive holds exactly the files cpack-project.cmake lists into this
# directory, and nothing is left out of those.
set(CPACK_HAMMING_SOURCE_STAGING ${PROJECT_BINARY_DIR}/_CPack_Packages/source-files)
set(CPACK_SOURCE_INSTALLED_DIRECTORIES
    "${CPACK_HAMMING_SOURCE_STAGING}/${CPACK_SOURCE_PACKAGE_FILE_NAME};/")
set(CPACK_SOURCE_IGNORE_FILES "")

# What the scripts below need to know of this build.
set(CPACK_HAMMING_SOURCE_DIR ${PROJECT_SOURCE_DIR})
set(CPACK_HAMMING_RELEASE_DATE ${HAMMING_RELEASE_DATE})
set(CPACK_HAMMING_STRIP ${CMAKE_STRIP})
set(CPACK_HAMMING_BINDIR ${CMAKE_INSTALL_BINDIR})
set(CPACK_HAMMING_MANDIR ${CMAKE_INSTALL_MANDIR})
set(CPACK_HAMMING_DOCDIR ${CMAKE_INSTALL_DOCDIR})
set(CPACK_HAMMING_CROSSCOMPILING ${CMAKE_CROSSCOMPILING})
set(CPACK_HAMMING_SYSTEM_NAME ${CMAKE_SYSTEM_NAME})

# Read by cpack before each package: checks the build can be packaged, sets the
# timestamp and lists the source archive's files.
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/cpack-project.cmake)
# The program stripped and the documentation laid out as Debian's are.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/debian-staging.cmake)
# Modes, owners, member order and Installed-Size made the same on every machine.
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/normalise.cmake)

include(CPack)
