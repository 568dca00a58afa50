# shellcheck shell=bash
# What the gate scripts (.ci/builds, .ci/presets, .ci/release, and through
# .ci/clean-root.sh .ci/debian and .ci/sbuild) share. ctest runs
# each gate as "bash .ci/SCRIPT COMMAND [ARGUMENT...]" in the checkout. CI_GATE
# names the gate, CI_WORK the run's directory that the gates share, and
# CI_GATE_CPUS the processors it may use. Each gate works in a scratch
# directory of its own there, removed when it ends, in a clone of the
# checkout's commit: it leaves the checkout as it was. A failing command ends
# the gate, and the ERR trap names it.
set -Eeuo pipefail
shopt -s inherit_errexit
: "${CI_GATE:?run the gates with bash .ci/run}" "${CI_WORK:?}" "${CI_GATE_CPUS:?}"
trap 'echo "gate $CI_GATE: this command failed (status $?, line $LINENO): $BASH_COMMAND" >&2' ERR

fail() {
    echo "gate $CI_GATE: $*" >&2
    exit 1
}
# No check below could fail if fail() did not end the gate.
# shellcheck disable=SC2310,SC2317 # fail() must end the subshell here
if (fail "fail() is shown to end the gate" 2>/dev/null; exit 0); then
    echo "gate $CI_GATE: fail() does not end the gate" >&2
    exit 1
fi

# The gate's last line: ctest holds it to what the gate must show, and the
# run's summary shows it.
passed() {
    echo "$CI_GATE passed: $*" | tee -a "$CI_WORK/summary"
}

scratch=$(mktemp -d "$CI_WORK/$CI_GATE.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
export CMAKE_BUILD_PARALLEL_LEVEL=$CI_GATE_CPUS CTEST_PARALLEL_LEVEL=$CI_GATE_CPUS
release=$CI_WORK/release

git clone -q . "$scratch/commit"
cd "$scratch/commit"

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
    found=$(compgen -G "$release/$1" | grep -v -- -dbgsym_) || fail "the release gate made no $1 in $release"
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

# Builds the Debian source package from the source archive; prints its .dsc.
source_package() {
    local tree
    tree=$(unpack_archive source)
    (cd "${tree%/*}" ; dpkg-source --build "${tree##*/}") >/dev/null
    echo "${tree%/*}/hamming_${tree##*/hamming-}.dsc"
}

# Prints, sorted, the names of the tests that ctest's output $1 shows passed.
passed_tests() {
    sed -n 's/^ *[0-9]*\/[0-9]* Test *#[0-9]*: \([^ ]*\) .* Passed .*/\1/p' "$1" | LC_ALL=C sort
}

# The README's two commands, word for word.
# shellcheck disable=SC2034 # the gates that run them use them
readme_run_command='cmake -S . -B build && cmake --build build && ./build/hamming'
# shellcheck disable=SC2034 # the gates that run it use it
readme_test_command='cmake -S . -B build && cmake --build build && ctest --test-dir build --output-on-failure'

# Runs command $2... (configure, build and test build directory $1), keeping its
# output in $scratch/tests.out, and checks what its tests did: they ran, as
# many as the build has (no filter), and none was skipped but the failed-close
# test and its control where the machine denies ptrace, as strace shows here.
tested() {
    local build=$1 ran listed skipped
    shift
    "$@" | tee "$scratch/tests.out"
    ran=$(sed -n 's/^[0-9]*% tests passed, 0 tests failed out of \([0-9]*\)$/\1/p' "$scratch/tests.out")
    [[ -n $ran ]] || fail "the test step ran no test"
    listed=$(ctest --test-dir "$build" -N | sed -n 's/^Total Tests: //p')
    [[ $ran == "$listed" ]] || fail "the test step ran $ran of the build's $listed tests: a test preset filters tests out"
    skipped=$(sed -n '/^The following tests did not run:/,/^$/s/^[[:space:]]*[0-9]* - //p' "$scratch/tests.out")
    if ! strace -o /dev/null true 2>"$scratch/strace.err"; then
        grep -q 'Operation not permitted' "$scratch/strace.err" || fail "strace fails here: $(<"$scratch/strace.err")"
        skipped=$(grep -v '^\(control_\)\{0,1\}program_write_error_on_failed_close (Skipped)$' <<<"$skipped" || true)
    fi
    [[ -z $skipped ]] || fail "tests did not run:"$'\n'"$skipped"
}

# In the current directory, the README's test command, as tested() checks it,
# then its build-and-run command, whose last line must be the expected one.
run_readme_commands() {
    tested build sh -c "$readme_test_command"
    sh -c "$readme_run_command" | tail -n 1 | cmp - tests/expected_output.txt
}

# lintian on package or source package $1, nothing overridden, failing on any
# warning.
lints() {
    lintian --no-override -EviIL +pedantic --fail-on error,warning "$1"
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

# Fails unless package $1 is the release's, byte for byte.
is_release_package() {
    local deb
    deb=$(release_file 'hamming_*.deb')
    cmp "$deb" "$1" || fail "$1 is not the release's ${deb##*/}"
}

# A copy of the release's package with one byte more, for the controls.
planted_package() {
    local deb
    deb=$(release_file 'hamming_*.deb')
    cp "$deb" "$scratch/planted.deb"
    printf x >>"$scratch/planted.deb"
    echo "$scratch/planted.deb"
}

# Prints the rows of the table of docs/building.md whose heading row is $1.
table_rows() {
    awk -v heading="$1" '$0 == heading { inside = 1; next } inside && !/^[|]/ { exit } inside && !/^[|]-/' \
        docs/building.md
}
