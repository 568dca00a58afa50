# shellcheck shell=bash
# What several gates share. .ci/gate runs each gate file in a clone of the
# tested commit, with CI_GATE its name, CI_GATE_CPUS its processors,
# CI_SCRATCH its scratch directory, CI_IN the work of the gates it needs,
# CI_OUT its own, and CI_CACHE the user's cache of what cannot change. A
# failing command ends the gate, and the ERR trap names it.
set -Eeuo pipefail
shopt -s inherit_errexit
: "${CI_GATE:?run the gates with bash .ci/run}" "${CI_SCRATCH:?}" "${CI_IN:?}" "${CI_OUT:?}"
trap 'echo "gate $CI_GATE: this command failed (status $?, line $LINENO): $BASH_COMMAND" >&2' ERR
scratch=$CI_SCRATCH

fail() {
    echo "gate $CI_GATE: $*" >&2
    exit 1
}
# No check below could fail if fail() did not end the gate.
# shellcheck disable=SC2310,SC2317 # fail() must end the subshell here
if (
    fail "fail() is shown to end the gate" 2>/dev/null
    exit 0
); then
    echo "gate $CI_GATE: fail() does not end the gate" >&2
    exit 1
fi

# The gate's last line, which .ci/gate holds to what the gate must show.
passed() {
    echo "$CI_GATE passed: $*"
}

# Prints this machine's Debian release by its codename (bookworm, trixie).
debian_suite() {
    local suite
    suite=$(sed -n 's/^VERSION_CODENAME=//p' /etc/os-release)
    [[ -n $suite ]] || fail "/etc/os-release names no VERSION_CODENAME, this machine's Debian release"
    echo "$suite"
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

# The README's two commands, word for word.
# shellcheck disable=SC2034 # the gates that run them use them
readme_run_command='cmake -S . -B build && cmake --build build && ./build/hamming'
# shellcheck disable=SC2034 # the gates that run it use it
readme_test_command='cmake -S . -B build && cmake --build build && ctest --test-dir build --output-on-failure'

# Runs command $3... (configure, build and test build directory $1, its test
# step writing ctest's JUnit results into $2) and checks what its tests did:
# they ran, as many as the build has (no filter), and none was skipped but
# those that need strace (the failed close, the buffering modes) and their
# controls, where the machine denies ptrace, as strace shows here. Prints, sorted, the names of those that passed into
# $scratch/passed.
tested() {
    local build=$1 junit=$2 listed ran skipped
    shift 2
    "$@"
    [[ -s $junit ]] || fail "the test step wrote no results into $junit"
    listed=$(ctest --test-dir "$build" --show-only=json-v1 | jq '.tests | length')
    ran=$(junit_cases "$junit" | wc -l)
    [[ $ran == "$listed" ]] || fail "the test step ran $ran of the build's $listed tests: a test preset filters tests out"
    junit_cases "$junit" passed >"$scratch/passed"
    skipped=$(junit_cases "$junit" skipped)
    if ! strace -o /dev/null true 2>"$scratch/strace.err"; then
        grep -q 'Operation not permitted' "$scratch/strace.err" || fail "strace fails here: $(<"$scratch/strace.err")"
        skipped=$(grep -vxE '(control_)?program_write_error_on_(failed_close|full_device_(line_buffered|unbuffered))' <<<"$skipped" || true)
    fi
    [[ -z $skipped ]] || fail "tests did not run:"$'\n'"$skipped"
}

# Prints, sorted, the names of the test cases of ctest's JUnit file $1, those
# of status $2 alone where it is given (passed, failed, skipped).
junit_cases() {
    local status=${2-}
    # ctest writes one <testcase name="..." ... status="run|fail|notrun"> a line,
    # and a skipped one has a <skipped> element.
    awk -v want="$status" '
        /<testcase / { if (name != "") emit(); match($0, /name="[^"]*"/); name = substr($0, RSTART + 6, RLENGTH - 7)
                       match($0, /status="[^"]*"/); state = substr($0, RSTART + 8, RLENGTH - 9) }
        /<skipped/ { state = "skipped" }
        END { if (name != "") emit() }
        function emit() { s = state == "run" ? "passed" : state == "fail" ? "failed" : "skipped"
                          if (want == "" || want == s) print name; name = "" }' "$1" | LC_ALL=C sort
}

# In the current directory, the README's test command, word for word, as
# tested() checks it (a ctest of the gate's own, first on the PATH, adds
# --output-junit), then its build-and-run command, whose last line must be
# the expected one.
run_readme_commands() {
    local ctest
    ctest=$(command -v ctest)
    mkdir -p "$scratch/recording"
    printf '#!/bin/sh\nexec %q "$@" --output-junit %q\n' "$ctest" "$scratch/tests.xml" >"$scratch/recording/ctest"
    chmod +x "$scratch/recording/ctest"
    tested build "$scratch/tests.xml" env PATH="$scratch/recording:$PATH" sh -c "$readme_test_command"
    sh -c "$readme_run_command" | tail -n 1 | cmp - tests/expected_output.txt
}

# Fails unless every entry of tar -tv listing $1 (dpkg-deb --contents, or
# tar's own) is root's, 0644 or, for a directory or program, 0755.
usual_modes() {
    local unusual
    unusual=$(awk '$2 != "root/root" || $1 !~ /^(-rw-r--r--|-rwxr-xr-x|drwxr-xr-x|lrwxrwxrwx)$/' "$1")
    [[ -z $unusual ]] || fail "entries that are not root's, or not of mode 0644 or 0755:"$'\n'"$unusual"
}

# lintian on the packages, source packages and .changes files $@, nothing
# overridden, failing on any warning.
lintian_options="--no-override -EviIL +pedantic --fail-on error,warning"
lints() {
    # shellcheck disable=SC2086 # one option a word
    lintian $lintian_options "$@"
}

# The options hardening-check needs here. A system whose C runtime start files
# carry no CET marking (Debian 12's and 13's) gives no program that marking,
# however it is compiled: there, the control-flow line cannot say yes and is
# not required. The branch-protection line (Debian 13's) looks for AArch64's
# BTI and PAC, which no other architecture has.
hardening_exemptions() {
    local notes report machine
    printf 'int main(void) { return 0; }\n' | gcc -x c -fcf-protection -o "$scratch/cet-probe" -
    notes=$(readelf -n "$scratch/cet-probe")
    [[ $notes == *"x86 feature: IBT, SHSTK"* ]] || echo --nocfprotection
    # hardening-check fails the probe; only the lines it reports matter here.
    report=$(hardening-check "$scratch/cet-probe" 2>&1 || true)
    machine=$(uname -m)
    if [[ $machine != aarch64 ]]; then
        [[ $report != *" Branch Protection:"* ]] || echo --nobranchprotection
    fi
}

# The negative control of one of the gate's own checks: check $2... must fail
# on the planted input it is given ($1 says what was planted), or it could not
# have failed on the real one.
rejects() {
    local planted=$1 said
    shift
    # shellcheck disable=SC2310 # the check's failure is what is looked for
    if ("$@") >"$scratch/control.out" 2>&1; then
        fail "a check of this gate's passed $planted, so it could not have failed: $*"
    fi
    said=$(tail -n 1 "$scratch/control.out")
    echo "The check rejects $planted, as it must: $said"
}

# Applies a mutant of tests/mutants (file $1 of the current clone, sed
# expression $2, slip $3), and fails unless it changes exactly one line,
# builds with command $4 and makes test command $5 fail; then puts the file
# back, for the next build to compile again.
mutant_killed() {
    local file=$1 expression=$2 slip=$3 original log changed
    original=$(mktemp "$scratch/original.XXXXXX")
    log=$(mktemp "$scratch/mutant.XXXXXX")
    cp "$file" "$original"
    sed -i -e "$expression" "$file"
    changed=$(diff "$original" "$file" | grep -c '^>' || true)
    [[ $changed -eq 1 ]] || fail "the mutant '$slip' changes $changed lines of $file, not one"
    if ! sh -ec "$4" >"$log" 2>&1; then
        tail -n 20 "$log" >&2
        fail "the mutant '$slip' does not build"
    fi
    if sh -c "$5" >>"$log" 2>&1; then
        fail "the mutant '$slip' of $file survived: the tests pass with it"
    fi
    echo "killed: $slip"
    cp "$original" "$file"
}

# The gates of Debian's pipeline build, install and test the release's package
# in a clean root of this machine's Debian release (the root gate's), whose
# toolchain made the release files, so that a package built there compares
# byte for byte; each in user namespaces, so that any user can run them and
# nothing is installed on the machine. They call this first, with their
# arguments: it sets suite and root_tarball. The tools map the user's
# subordinate IDs, from /etc/subuid and /etc/subgid, into their namespaces;
# root has none there, so for root the gate runs again in a mount namespace
# of its own that sees a range for root in both files: the machine's files
# stay as they are.
in_clean_root() {
    local uid
    uid=$(id -u)
    if [[ $uid -eq 0 && -z ${CI_ROOT_SUBIDS-} ]]; then
        CI_ROOT_SUBIDS=$(mktemp "$scratch/root-subids.XXXXXX")
        export CI_ROOT_SUBIDS
        echo "root:1879048192:65536" >"$CI_ROOT_SUBIDS"
        # shellcheck disable=SC2016 # the inner sh expands them
        exec unshare --mount --propagation private -- sh -ec '
            mount --bind "$CI_ROOT_SUBIDS" /etc/subuid
            mount --bind "$CI_ROOT_SUBIDS" /etc/subgid
            exec bash "$0" "$@"' "$0" "$@"
    fi
    suite=$(debian_suite)
    root_tarball=$CI_IN/root/$suite.tar
}

# Prints the Debian archive that apt takes this release from.
debian_mirror() {
    local mirror
    # shellcheck disable=SC2016 # apt-get's own $(FIELD)
    mirror=$(apt-get indextargets --format '$(REPO_URI)' 'Label: Debian' "Codename: $suite" | awk 'NR == 1')
    [[ -n $mirror ]] || fail "apt has no index of Debian $suite (apt-get update makes them)"
    echo "$mirror"
}

# Builds the release's source package in the clean root with sbuild, as
# Debian's build daemons do, with sbuild's options $@, into $scratch/built,
# for the distribution that debian/changelog names; prints its build log's
# path.
sbuild_in_clean_root() {
    local dsc distribution
    dsc=$(release_file 'hamming_*.dsc')
    distribution=$(dpkg-parsechangelog -S Distribution)
    mkdir "$scratch/built"
    if ! sbuild --chroot-mode=unshare --chroot="$root_tarball" --dist="$distribution" --no-run-piuparts \
        --no-run-autopkgtest --build-dir="$scratch/built" "$@" "$dsc" >"$scratch/sbuild.out" 2>&1; then
        tail -n 40 "$scratch"/built/*_*.build >&2 || cat "$scratch/sbuild.out" >&2
        fail "sbuild could not build the package in the clean root (its log's end is above)"
    fi
}

# Fails unless the package that sbuild built is the release's, byte for byte,
# a check shown to reject a package of one byte more; prints its path.
built_release_package() {
    local deb built
    deb=$(release_file 'hamming_*.deb')
    built=$scratch/built/${deb##*/}
    cmp "$deb" "$built" >&2 || fail "$built is not the release's ${deb##*/}"
    cp "$deb" "$scratch/planted.deb"
    printf x >>"$scratch/planted.deb"
    rejects "a package of one byte more" cmp "$deb" "$scratch/planted.deb" >&2
    echo "$built"
}

# Compiles through ccache, kept in the user's cache ($CI_CACHE/ccache), for
# the gates whose builds are not themselves a check of building from nothing:
# CMake takes the launcher from the environment. Paths under the gate's
# scratch directory hash as relative ones, so that a clone elsewhere, in this
# run or the next, finds the same entries.
use_ccache() {
    export CMAKE_C_COMPILER_LAUNCHER=ccache CMAKE_CXX_COMPILER_LAUNCHER=ccache
    export CCACHE_DIR=$CI_CACHE/ccache CCACHE_BASEDIR=$scratch CCACHE_NOHASHDIR=true
}
