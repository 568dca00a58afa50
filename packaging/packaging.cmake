# Release packages, made with CPack from the install rules:
#   cmake --build build --target package         build/hamming_<version>_<arch>.deb
#   cmake --build build --target package_source  build/hamming-<version>.tar.gz

set(HAMMING_MAINTAINER "The hamming authors <hamming@example.org>"
    CACHE STRING "Maintainer field of the Debian package")

# Written to the CPack configuration as they stand, regular expressions included.
set(CPACK_VERBATIM_VARIABLES ON)
set(CPACK_PACKAGE_NAME hamming)
set(CPACK_PACKAGE_VENDOR "The hamming authors")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "print the Hamming codeword of a built-in message as a polynomial")
set(CPACK_PACKAGE_DESCRIPTION [[
hamming encodes one built-in ASCII message, 421.417.395.423, with a (127,120)
single-error-correcting Hamming code of even parity, and prints the codeword
on standard output as one line: a polynomial in x whose coefficients are the
codeword's bits, highest power first.

It takes no input; its exit status says whether the line was written.]])

set(CPACK_GENERATOR DEB)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${HAMMING_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Debian's layout of the documentation, made in the staging directory.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/debian-docs.cmake)
set(CPACK_HAMMING_SOURCE_DIR ${PROJECT_SOURCE_DIR})
set(CPACK_HAMMING_MANDIR ${CMAKE_INSTALL_MANDIR})
set(CPACK_HAMMING_DOCDIR ${CMAKE_INSTALL_DOCDIR})

# Timestamps inside the packages come from the sources (see source-date.cmake).
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/source-date.cmake)

set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_PACKAGE_FILE_NAME hamming-${PROJECT_VERSION})
# Everything but version control, build directories and editor leftovers.
string(REGEX REPLACE "([][+.*()^$?|\\\\])" "\\\\\\1" source_dir_pattern "${PROJECT_SOURCE_DIR}")
string(REGEX REPLACE "([][+.*()^$?|\\\\])" "\\\\\\1" binary_dir_pattern "${PROJECT_BINARY_DIR}")
set(CPACK_SOURCE_IGNORE_FILES
    "/\\.git/" "/\\.git$"
    "^${binary_dir_pattern}/" "^${source_dir_pattern}/build[^/]*/" "/_CPack_Packages/"
    "~$" "/#[^/]*#$" "/\\.#" "\\.sw[op]$" "\\.orig$" "\\.rej$" "/\\.DS_Store$"
    "/\\.vscode/" "/\\.idea/" "/compile_commands\\.json$" "/\\.cache/")

include(CPack)
