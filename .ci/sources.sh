# shellcheck shell=bash
# The Debian archives of a root of Debian $suite, for the clean-root gates
# (.ci/clean-root.sh) and scripts/fresh-root, each of which says fail.

# Prints the archives of Debian $suite as sources.list lines, one a suite:
# those that apt takes this machine's release from, with $suite in place of
# its name (trixie-security for bookworm-security, say).
debian_sources() {
    local host targets sorted uri codename component found=""
    host=$(sed -n 's/^VERSION_CODENAME=//p' /etc/os-release)
    # shellcheck disable=SC2016 # apt-get's own $(FIELD)
    targets=$(apt-get indextargets --format '$(REPO_URI) $(CODENAME) $(COMPONENT)' 'Identifier: Packages')
    sorted=$(sort -u <<<"$targets")
    while read -r uri codename component; do
        [[ $codename == "$host" || $codename == "$host"-* ]] || continue
        # shellcheck disable=SC2154 # the caller's suite
        echo "deb $uri $suite${codename#"$host"} $component"
        found=yes
    done <<<"$sorted"
    [[ -n $found ]] || fail "apt has no index of Debian $host (apt-get update makes them)"
}
