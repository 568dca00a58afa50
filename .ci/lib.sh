# shellcheck shell=bash
# What every gate shares; .ci/builds.sh adds what the gates that build and
# test share, and .ci/clean-root.sh what the gates of Debian's pipeline do.
# ctest runs each gate file in a clone of the tested commit, with CI_GATE
# its name, CI_GATE_CPUS its processors, CI_SCRATCH its scratch directory,
# CI_IN the work of the gates it needs, CI_OUT its own, CI_CACHE the user's
# cache of what cannot change, and CI_VERDICT the file of its verdict
# (.ci/gates.cmake). A failing command ends the gate, and the ERR trap names
# it; the first failure that the gate records is its verdict, unless it
# passes after all, and .ci/gate passes it only when it ends with status 0
# after its passed line.
set -Eeuo pipefail
shopt -s inherit_errexit
: "${CI_GATE:?run the gates with bash .ci/run}" "${CI_SCRATCH:?}" "${CI_IN:?}" "${CI_OUT:?}" "${CI_VERDICT:?}"
trap 'failed_command $? $LINENO "$BASH_COMMAND"' ERR
scratch=$CI_SCRATCH
# The standard descriptors alone, not what ctest leaves open: mmdebstrap,
# for one, hands apt's hooks a descriptor by number, the first free one, in
# a command for dash, which takes one digit.
for descriptor in /proc/self/fd/*; do
    descriptor=${descriptor##*/}
    [[ $descriptor -le 2 || ! -e /proc/self/fd/$descriptor ]] || exec {descriptor}>&-
done

# Records failure $1 as the gate's verdict, unless a failure was recorded
# before it, and says it.
record_failure() {
    local recorded=""
    [[ ! -s $CI_VERDICT ]] || recorded=$(head -n 1 "$CI_VERDICT")
    [[ $recorded == "gate $CI_GATE: "* ]] || printf '%s\n' "$1" >"$CI_VERDICT"
    echo "$1" >&2
}

# The ERR trap: command $3 of line $2 failed with status $1.
failed_command() {
    record_failure "gate $CI_GATE: this command failed (status $1, line $2): $3"
}

# Ends the gate, or the subshell it is called in, with its message, which
# tests/ci-run.bats shows.
fail() {
    record_failure "gate $CI_GATE: $*"
    exit 1
}

# The gate's passed line, its verdict, which .ci/gate holds to what the
# gate's head says it shows.
passed() {
    printf '%s\n' "$CI_GATE passed: $*" | tee "$CI_VERDICT"
}

# Prints the path of the one file of the release gate's whose name matches $1.
release_file() {
    local found
    found=$(compgen -G "$CI_IN/release/$1" | grep -v -- -dbgsym_) || fail "the release gate made no $1"
    [[ $found != *$'\n'* ]] || fail "the release gate made more than one $1: $found"
    echo "$found"
}

# Unpacks the source archive into $scratch/$1; prints the tree's path.
unpack_archive() {
    local archive
    archive=$(release_file 'hamming-*.tar.gz')
    mkdir -p "$scratch/$1"
    tar -xzf "$archive" -C "$scratch/$1"
    echo "$scratch/$1/$(basename "$archive" .tar.gz)"
}

# Unpacks the Debian source package, the orig and its debian/, into
# $scratch/$1; prints the tree's path.
unpack_source() {
    local dsc
    dsc=$(release_file 'hamming_*.dsc')
    mkdir -p "$scratch/$1"
    dpkg-source -x "$dsc" "$scratch/$1/hamming" >/dev/null || fail "dpkg-source could not unpack ${dsc##*/}"
    echo "$scratch/$1/hamming"
}

# Fails unless every entry of tar -tv listing $1 (dpkg-deb --contents, or
# tar's own) is root's, 0644 or, for a directory or program, 0755.
usual_modes() {
    local unusual
    unusual=$(awk '$2 != "root/root" || $1 !~ /^(-rw-r--r--|-rwxr-xr-x|drwxr-xr-x|lrwxrwxrwx)$/' "$1")
    [[ -z $unusual ]] || fail "entries that are not root's, or not of mode 0644 or 0755:"$'\n'"$unusual"
}

# The negative control of one of the gate's own checks: check $2... must fail
# on the planted input it is given ($1 says what was planted), or it could not
# have failed on the real one.
rejects() {
    local planted=$1 said
    shift
    # shellcheck disable=SC2310 # the check's failure is what is looked for
    if (CI_VERDICT=/dev/null "$@") >"$scratch/control.out" 2>&1; then
        fail "a check of this gate's passed $planted, so it could not have failed: $*"
    fi
    said=$(tail -n 1 "$scratch/control.out")
    echo "The check rejects $planted, as it must: $said"
}

# The negative control of a checker that the gate runs: the tool, command
# $3..., must fail on the planted input it is given ($2 says what was
# planted), in its own words, the first line of its output that matches $1
# (an extended regular expression), which it sets said to; or the tool
# could not have failed on the real input (it is missing, or looks at
# nothing).
# shellcheck disable=SC2034 # the gates say it
tool_rejects() {
    local words=$1 planted=$2
    shift 2
    # shellcheck disable=SC2310 # the tool's failure is what is looked for
    if (CI_VERDICT=/dev/null "$@") >"$scratch/control.out" 2>&1; then
        fail "$1 passed $planted, so it could not have failed on the real input: $*"
    fi
    if ! said=$(grep -m 1 -E -- "$words" "$scratch/control.out"); then
        said=$(tail -n 3 "$scratch/control.out")
        fail "$1 failed on $planted without saying what it finds there ('$words'); it printed: $said"
    fi
    echo "$1 rejects $planted, as it must: $said"
}

# lintian's options in every gate that runs it, scripts/release's own.
lintian_list=$(grep -v '^#' scripts/lintian-options)
# shellcheck disable=SC2034 # the gates that run lintian use it
mapfile -t lintian_options <<<"$lintian_list"

# lintian's control: package $1 without its copyright file, which lintian
# with the gates' options must reject, naming the tag.
lintian_rejects_planted() {
    rm -rf "$scratch/uncopyrighted"
    dpkg-deb -R "$1" "$scratch/uncopyrighted"
    rm "$scratch/uncopyrighted/usr/share/doc/hamming/copyright"
    sed -i '\|/usr/share/doc/hamming/copyright$|d' "$scratch/uncopyrighted/DEBIAN/md5sums"
    dpkg-deb -b "$scratch/uncopyrighted" "$scratch/uncopyrighted.deb" >/dev/null
    tool_rejects 'no-copyright-file' "a package without its copyright file" lintian "${lintian_options[@]}" \
        "$scratch/uncopyrighted.deb"
}
