# shellcheck shell=bash
# How the root gate and the gate of a newer Debian release (.ci/debian) make
# a root of Debian $suite, beside .ci/clean-root.sh: mmdebstrap's buildd
# variant with the packages given, from the archives of debian_sources,
# kept in CI's cache, $CI_CACHE/sbuild/<name>-<architecture>.tar (the gates
# hand it to sbuild by its path), and unpacked for the gate. A kept root is
# used only when it is what apt and dpkg say it must be: tar reads it whole;
# its package database lists exactly the packages that apt would install
# now (mmdebstrap --simulate), each at its version; and, unpacked, each file
# that a package lists is there with the checksum that it lists (dpkg
# --verify, which looks at no mode, owner or link's target), and no file
# under /usr is one that no package owns, but what their maintainer scripts
# make (generated_files). Otherwise it is made anew; a root made anew must
# pass the same proofs. What a kept root is not proven against is a change
# made on purpose, by someone who can write the cache.
# shellcheck source=.ci/clean-root.sh
source .ci/clean-root.sh

# What maintainer scripts make under /usr, which no package owns: Python's
# compiled modules, ccache's links, the MIME database, GdkPixbuf's loaders,
# Wine's link of zlib, install-info's directory and base-files' local man.
generated_files=('*/__pycache__/*.pyc' '/usr/lib/ccache/*' '/usr/share/mime/*' '*/gdk-pixbuf-2.0/*/loaders.cache'
    '*/wine/*-windows/zlib1.dll' /usr/share/info/dir /usr/local/man)

# Prints the packages of the root unpacked in directory $1, "name version
# architecture", sorted.
root_packages() {
    dpkg-query --admindir="$1/var/lib/dpkg" -W -f '${db:Status-Abbrev}|${Package} ${Version} ${Architecture}\n' |
        sed -n 's/^ii *|//p' | LC_ALL=C sort
}

# Fails, saying what differs, unless the root unpacked in directory $1 holds
# exactly the packages of $scratch/expected.
holds_expected_packages() {
    local found differs
    # shellcheck disable=SC2310 # it returns its own failure
    found=$(root_packages "$1") || fail "$1 is no whole root: its package database cannot be read"
    differs=$(diff <(echo "$found") "$scratch/expected" | grep '^[<>]' | paste -sd ' ') || true
    [[ -z $differs ]] || fail "$1 holds other packages than apt would install (< the root's, > apt's): $differs"
}

# Fails, naming them, unless dpkg --verify finds every file of the packages
# of the root unpacked in directory $1 with the checksum that they list, and
# unless every file under its /usr is a package's (its path merged into
# /usr, as Debian's are), an alternative's link or one of generated_files.
holds_packages_files() {
    local changed unowned pattern
    # Its packages a few at a time, on the gate's processors.
    changed=$(dpkg-query --admindir="$1/var/lib/dpkg" -W -f '${Package}:${Architecture}\n' |
        xargs -r -n 40 -P "$CI_GATE_CPUS" dpkg --root="$1" --verify 2>&1)
    [[ -z $changed ]] || fail "$1 has files missing, or other than their packages list them (dpkg --verify):"$'\n'"$changed"
    cat "$1"/var/lib/dpkg/info/*.list "$1"/var/lib/dpkg/alternatives/* | grep '^/' |
        sed -E 's@^/(bin|sbin|lib|lib32|lib64|libx32)(/|$)@/usr/\1\2@' | LC_ALL=C sort -u >"$scratch/owned"
    unowned=$(find "$1/usr" ! -type d -printf '/usr/%P\n' | LC_ALL=C sort | comm -23 - "$scratch/owned")
    for pattern in "${generated_files[@]}"; do
        # shellcheck disable=SC2053 # the pattern is a pattern
        unowned=$(while IFS= read -r path; do [[ -z $path || $path == $pattern ]] || echo "$path"; done <<<"$unowned")
    done
    [[ -z $unowned ]] || fail "$1 has files under /usr that no package owns:"$'\n'"$unowned"
}

# Unpacks root tarball $1 into directory $2, failing unless tar reads it whole.
unpack_root() {
    rm -rf "$2"
    mkdir "$2"
    tar -xf "$1" -C "$2" --exclude='./dev/*' 2>"$scratch/tar.err" || fail "$1 is no whole root: $(<"$scratch/tar.err")"
}

# Fails unless the root unpacked in directory $1 is what mmdebstrap would
# make now.
holds_what_is_made_now() {
    holds_expected_packages "$1"
    holds_packages_files "$1"
}

# Unpacks root tarball $1 into directory $2 and fails unless it is what
# mmdebstrap would make now.
unpack_proven() {
    unpack_root "$1" "$2"
    holds_what_is_made_now "$2"
}

# Makes file $2 a hard link of file $1, or, on another file system, a copy.
link_or_copy() {
    ln -f "$1" "$2" 2>/dev/null || cp "$1" "$2"
}

# Sets kept to the kept root of Debian $suite named $1 with packages $3...,
# made anew where it is not what mmdebstrap would make now, root to the
# gate's own link to it (or copy), as it was proven, unpacked into directory
# $2, and how to whether it was kept or made. One run makes a root at a
# time; the others wait, and find it made.
# shellcheck disable=SC2034 # the gates say how
keep_root() {
    local name=$1 tree=$2 sources=() includes=() list lines lock made unpacking
    shift 2
    lines=$(debian_sources)
    mapfile -t sources <<<"$lines"
    if [[ $# -gt 0 ]]; then
        printf -v list '%s,' "$@"
        includes=("--include=${list%,}")
    fi
    options=(--mode=unshare --variant=buildd "${includes[@]}" "$suite")
    kept=$CI_CACHE/sbuild/$name-$(dpkg --print-architecture).tar
    root=$scratch/${kept##*/}
    made=${kept%.tar}.new.tar
    mkdir -p "${kept%/*}"
    exec {lock}>"$kept.lock"
    flock "$lock"
    how="kept from an earlier run"
    # The gate proves, and then uses, a link of its own to the kept root:
    # another run may put another root at the cache's path after the lock.
    # It unpacks it while apt says what it would install now.
    : >"$scratch/unpacked.out"
    : >"$scratch/kept.out"
    if [[ ! -e $kept ]]; then
        how="made now"
    else
        link_or_copy "$kept" "$root"
        (CI_VERDICT=/dev/null unpack_root "$root" "$tree") >"$scratch/unpacked.out" 2>&1 &
        unpacking=$!
    fi
    if ! mmdebstrap --simulate --verbose "${options[@]}" /dev/null "${sources[@]}" >"$scratch/simulated" 2>&1; then
        tail -n 20 "$scratch/simulated" >&2
        fail "apt could not give the packages of the root of Debian $suite from ${sources[*]} (above)"
    fi
    sed -En 's/^Inst ([^ ]+) \(([^ ]+) .*\[([^]]+)\].*/\1 \2 \3/p' "$scratch/simulated" | LC_ALL=C sort -u \
        >"$scratch/expected"
    [[ -s $scratch/expected ]] || fail "mmdebstrap --simulate gave no package of the root of Debian $suite"
    if [[ $how == kept* ]]; then
        # shellcheck disable=SC2310 # a root that is not as expected is made anew
        if ! wait "$unpacking" || ! (CI_VERDICT=/dev/null holds_what_is_made_now "$tree") >"$scratch/kept.out" 2>&1; then
            lines=$(cat "$scratch/unpacked.out" "$scratch/kept.out" | grep -m 1 "^gate $CI_GATE: ")
            how="made anew, as the one kept was not what mmdebstrap would make now: ${lines#"gate $CI_GATE: "}"
        fi
    fi
    if [[ $how != kept* ]]; then
        if ! mmdebstrap --verbose "${options[@]}" "$made" "${sources[@]}" >"$scratch/mmdebstrap.log" 2>&1; then
            grep -E '^(E|W): |^Err:' "$scratch/mmdebstrap.log" >&2 || tail -n 30 "$scratch/mmdebstrap.log" >&2
            fail "mmdebstrap could not make the root of Debian $suite from ${sources[*]} (its errors are above)"
        fi
        unpack_proven "$made" "$tree"
        link_or_copy "$made" "$root"
        mv "$made" "$kept"
    fi
    exec {lock}>&-
}
