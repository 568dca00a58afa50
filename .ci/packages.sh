# shellcheck shell=bash
# The Debian packages of a run of .ci/run: its own, and those of the gates it
# runs, as their heads declare them (the third field of gates.tsv), with
# "debian/control" standing for the package's build dependencies, which
# dpkg-checkbuilddeps and apt-get build-dep read from it themselves.
set -Eeuo pipefail
shopt -s inherit_errexit

# What the run itself needs: cmake and ctest, jq for ctest's JSON, dpkg-dev
# to check the packages, git; procps and psmisc for the runners.
run_packages=(cmake jq dpkg-dev git procps psmisc)

# Fails unless the run's own tools are here; with CI=true, installs them.
run_packages_installed() {
    local tool missing=""
    for tool in cmake jq dpkg-checkbuilddeps git pkill fuser; do
        command -v "$tool" >/dev/null || missing=yes
    done
    [[ -n $missing ]] || return 0
    [[ ${CI-} == true ]] || fail "the packages ${run_packages[*]} are needed to run the gates: install them"
    apt-get update >/dev/null
    DEBIAN_FRONTEND=noninteractive apt-get install -y "${run_packages[@]}" >/dev/null
}

# Sets list, the packages of the gates $1 (of gates.tsv $2) and the run's own
# as apt-get satisfy takes them; build_depends, yes where a gate needs the
# build dependencies; and install, the command that installs them all, as
# root.
gate_packages() {
    local packages
    packages=$({
        printf '%s\n' "${run_packages[@]}"
        awk -F '\t' -v gates=" $1 " 'index(gates, " " $1 " ") { print $3 }' "$2" | tr ' ' '\n'
    } | awk 'NF && !seen[$0]++')
    build_depends="" install_build_depends=""
    if grep -qx debian/control <<<"$packages"; then
        build_depends=yes install_build_depends=' && apt-get build-dep -y ./'
    fi
    list=$(grep -vx debian/control <<<"$packages" | paste -sd ',' | sed 's/,/, /g')
    install="sh -c 'apt-get update && apt-get satisfy -y \"$list\"$install_build_depends'"
}

# Fails, naming them, unless the packages of gate_packages are installed, the
# build dependencies as source tree $1 declares them; with CI=true, as root,
# installs them.
gate_packages_installed() {
    local unmet="" uid
    unmet=$(dpkg-checkbuilddeps -d "$list" /dev/null 2>&1) || unmet=${unmet#*: error: }
    if [[ -n $build_depends ]]; then
        (
            cd "$1"
            dpkg-checkbuilddeps
        ) >"$1.unmet" 2>&1 || unmet+=" $(sed 's/.*: error: //' "$1.unmet")"
    fi
    [[ -n $unmet ]] || return 0
    [[ ${CI-} == true ]] || fail "the gates need packages that are not installed: $unmet; install them as root with: $install"
    uid=$(id -u)
    [[ $uid -eq 0 ]] || fail "the gates need packages that are not installed, and installing them takes root: $unmet"
    echo "Installing: $unmet"
    DEBIAN_FRONTEND=noninteractive sh -c "$install" >/dev/null
}
