# Debian's own profile, but for the tags that the project cannot mend, each
# with why:
# newer-standards-version: Debian 12's lintian knows Policy to 4.6.2; the package follows Debian 13's.
# initial-upload-closes-no-bugs: no ITP bug exists to close, as the package is not in Debian.
# debian-watch-file-is-missing: no site hosts the releases, for a watch file to find them on.
# no-homepage-field: no site hosts the releases, for a homepage to name.
# upstream-metadata-file-is-missing: no site hosts the releases, their repository or their bugs.
Profile: hamming/main
Extends: debian/main
Disable-Tags:
 newer-standards-version
 initial-upload-closes-no-bugs
 debian-watch-file-is-missing
 no-homepage-field
 upstream-metadata-file-is-missing
