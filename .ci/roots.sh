# shellcheck shell=bash
# How the root and tools gates make a clean root of Debian $suite, beside
# .ci/clean-root.sh: mmdebstrap's buildd variant with the packages given,
# from the archives of debian_sources, kept in the user's cache as an entry
# of .ci/cache.sh named by what apt installs in it (each package at its
# version, as mmdebstrap --simulate gives them), mmdebstrap's version and
# its options. A kept root is used only when it is whole and its own
# package database lists exactly those packages.
# shellcheck source=.ci/clean-root.sh
source .ci/clean-root.sh
# shellcheck source=.ci/cache.sh
source .ci/cache.sh

others="the gates that do not build in a clean root run without it: bash .ci/run GATE..."

# Prints the packages of root tarball $1, "name version architecture", sorted.
root_packages() {
    local status=$scratch/root-status
    rm -rf "$status"
    mkdir "$status"
    tar -xOf "$1" ./var/lib/dpkg/status >"$status/status" || return 1
    dpkg-query --admindir="$status" -W -f '${db:Status-Abbrev}|${Package} ${Version} ${Architecture}\n' |
        sed -n 's/^ii *|//p' | LC_ALL=C sort
}

# Sets root_entry to the kept clean root of Debian $suite named $1 (an entry
# of the user's cache) with packages $2..., and how to whether it was kept or
# made.
# shellcheck disable=SC2034 # make_root and holds_expected_packages read its options and sources
keep_root() {
    local name=$1 sources=() includes=() list options expected key lines
    shift
    lines=$(debian_sources)
    mapfile -t sources <<<"$lines"
    if ! unshare --user --map-root-user true 2>"$scratch/unshare.err"; then
        fail "this machine refuses a user namespace ($(<"$scratch/unshare.err")), which a clean root needs; $others"
    fi
    if [[ $# -gt 0 ]]; then
        printf -v list '%s,' "$@"
        includes=("--include=${list%,}")
    fi
    options=(--mode=unshare --variant=buildd "${includes[@]}" "$suite")
    if ! mmdebstrap --simulate --verbose "${options[@]}" /dev/null "${sources[@]}" >"$scratch/simulated" 2>&1; then
        tail -n 20 "$scratch/simulated" >&2
        fail "apt could not give the packages of the clean root of Debian $suite from ${sources[*]} (above); $others"
    fi
    sed -En 's/^Inst ([^ ]+) \(([^ ]+) .*\[([^]]+)\].*/\1 \2 \3/p' "$scratch/simulated" | LC_ALL=C sort -u \
        >"$scratch/expected"
    [[ -s $scratch/expected ]] || fail "mmdebstrap --simulate gave no package of the clean root of Debian $suite"
    key=$({
        cat "$scratch/expected"
        mmdebstrap --version
        printf '%s\n' "${options[@]}" "${sources[@]}"
    } | sha256sum | cut -c 1-16)
    root_entry=$CI_CACHE/root/$name-$key
    keep_entry "$root_entry" make_root holds_expected_packages
}

# Makes the clean root of keep_root's options in entry directory $1.
make_root() {
    if ! mmdebstrap --verbose "${options[@]}" "$1/root.tar" "${sources[@]}" >"$scratch/mmdebstrap.log" 2>&1; then
        grep -E '^(E|W): |^Err:' "$scratch/mmdebstrap.log" >&2 || tail -n 30 "$scratch/mmdebstrap.log" >&2
        fail "mmdebstrap could not make the clean root of Debian $suite from ${sources[*]} (its errors are above); $others"
    fi
    root_packages "$1/root.tar" >"$1/packages"
}

# Fails, saying what differs, unless root tarball $1 holds exactly the
# packages that keep_root expects.
holds_expected_packages_of() {
    local found differs
    # shellcheck disable=SC2310 # it returns its own failure
    found=$(root_packages "$1") || fail "$1 is no whole root: its package database cannot be read"
    differs=$(diff <(echo "$found") "$scratch/expected" | grep '^[<>]' | paste -sd ' ') || true
    [[ -z $differs ]] || fail "$1 holds other packages than apt would install (< the root's, > apt's): $differs"
}

# Succeeds when the root of entry directory $1 holds exactly the packages
# that keep_root expects: keep_entry's proof.
holds_expected_packages() {
    (holds_expected_packages_of "$1/root.tar") >/dev/null 2>&1
}

# Fails unless entry directory $1 holds what was made, as keep_entry asks.
whole_entry() {
    # shellcheck disable=SC2310 # a failed check is the answer sought
    entry_whole "$1" || fail "$1 is not what was made: a file of its B2SUMS is not as it was"
}
