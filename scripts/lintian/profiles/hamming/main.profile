# Debian's own profile, but for the one tag that is about lintian's age, not
# the package's: Debian 12's lintian knows Policy only up to 4.6.2 and calls
# any later Standards-Version newer than it can check. The Standards-Version
# follows Debian 13, the stable release, whose lintian checks it.
Profile: hamming/main
Extends: debian/main
Disable-Tags: newer-standards-version
