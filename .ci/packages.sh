# shellcheck shell=bash
# The Debian packages of a run of .ci/run: its own, and those of the gates it
# runs, as ctest knows them (a gate's labels but "gate"), with
# "debian/control" standing for the package's build dependencies, which
# dpkg-checkbuilddeps and apt-get build-dep read from it themselves.
set -Eeuo pipefail
shopt -s inherit_errexit

# What the run itself needs: cmake and ctest, jq for ctest's JSON, dpkg-dev
# to check the packages, git, bubblewrap for the namespaces of the run and
# of each gate (0.10 for its overlays), and util-linux's unshare and flock.
run_packages=(cmake jq dpkg-dev git "bubblewrap (>= 0.10)" util-linux)

# Fails unless the run's own tools are here; with CI=true, installs them.
run_packages_installed() {
    local tool missing="" list
    for tool in cmake jq dpkg-checkbuilddeps git bwrap unshare flock; do
        command -v "$tool" >/dev/null || missing=yes
    done
    [[ -n $missing ]] || return 0
    [[ ${CI-} == true ]] || fail "the packages ${run_packages[*]} are needed to run the gates: install them"
    apt-get update >/dev/null
    printf -v list '%s, ' "${run_packages[@]}"
    DEBIAN_FRONTEND=noninteractive apt-get satisfy -y --no-install-recommends "${list%, }" >/dev/null
}

# Prints, a line each, the packages of the run and of the gates of ctest's
# JSON of the tests it would run (ctest --show-only=json-v1), its input.
gate_packages() {
    local labels
    labels=$(jq -r '.tests[].properties[]? | select(.name == "LABELS") | .value[] | select(. != "gate")')
    printf '%s\n' "${run_packages[@]}" "$labels" | awk 'NF && !seen[$0]++'
}

# Sets list, packages $1 (a line each) as apt-get satisfy takes them;
# build_depends, yes where they hold debian/control; and install, the
# command that installs them all, as root, and nothing that they only
# recommend: a gate declares every package it needs.
install_command() {
    local install_build_depends=""
    build_depends=""
    if grep -qx debian/control <<<"$1"; then
        build_depends=yes install_build_depends=' && apt-get build-dep -y --no-install-recommends ./'
    fi
    list=$(grep -vx debian/control <<<"$1" | paste -sd ',' | sed 's/,/, /g')
    install="sh -c 'apt-get update && apt-get satisfy -y --no-install-recommends \"$list\"$install_build_depends'"
}

# Fails, naming them, unless the packages of install_command are installed,
# the build dependencies as source tree $1 declares them; with CI=true, as
# root, installs them.
gate_packages_installed() {
    local unmet="" uid audit
    unmet=$(dpkg-checkbuilddeps -d "$list" /dev/null 2>&1) || unmet=${unmet#*: error: }
    if [[ -n $build_depends ]]; then
        (
            cd "$1"
            dpkg-checkbuilddeps
        ) >"$1.unmet" 2>&1 || unmet+=" $(sed 's/.*: error: //' "$1.unmet")"
    fi
    [[ -n $unmet ]] || return 0
    # A package that dpkg has unpacked but not yet configured, or whose
    # triggers wait, is no installed one: another apt job may be at work.
    audit=$(dpkg --audit 2>&1 || true)
    [[ -z $audit ]] || fail "the gates need packages that are not installed ($unmet): dpkg has not finished with some packages (dpkg --audit): ${audit//$'\n'/ }; wait for the apt or dpkg job at work, or, when none is, finish them as root with: dpkg --configure -a"
    [[ ${CI-} == true ]] || fail "the gates need packages that are not installed: $unmet; install them as root with: $install"
    uid=$(id -u)
    [[ $uid -eq 0 ]] || fail "the gates need packages that are not installed, and installing them takes root: $unmet"
    echo "Installing: $unmet"
    DEBIAN_FRONTEND=noninteractive sh -c "$install" >/dev/null
}

# Prints, a line each, the build dependencies of the package, as
# dpkg-checkbuilddeps with options $@ finds them unmet where no package is
# installed, without their versions; for a gate, in whose scratch directory
# it writes.
# shellcheck disable=SC2154 # the gate's scratch
build_depends() {
    local depends
    mkdir -p "$scratch/no-packages"
    : >"$scratch/no-packages/status"
    depends=$(dpkg-checkbuilddeps --admindir="$scratch/no-packages" "$@" 2>&1 || true)
    depends=$(sed -n 's/.*[Uu]nmet build dependencies: //p' <<<"$depends" | sed 's/ ([^)]*)//g; s/:native//g')
    [[ -n $depends ]] || fail "dpkg-checkbuilddeps names no build dependency of the package"
    echo "${depends// /$'\n'}"
}
