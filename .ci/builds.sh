# shellcheck shell=bash
# What the gates that build and test the project share, beside .ci/lib.sh.
# shellcheck source=.ci/lib.sh
source .ci/lib.sh

# Compiles through ccache, kept in the user's cache ($CI_CACHE/ccache), for
# the gates whose builds are not themselves a check of building from nothing:
# CMake takes the launcher from the environment. Paths under the gate's
# scratch directory hash as relative ones, so that a clone elsewhere, in this
# run or the next, finds the same entries.
use_ccache() {
    export CMAKE_C_COMPILER_LAUNCHER=ccache CMAKE_CXX_COMPILER_LAUNCHER=ccache
    export CCACHE_DIR=$CI_CACHE/ccache CCACHE_BASEDIR=$scratch CCACHE_NOHASHDIR=true
}

# The README's two commands, word for word.
# shellcheck disable=SC2034 # the gates that run them use them
readme_run_command='cmake -S . -B build && cmake --build build && ./build/hamming'
# shellcheck disable=SC2034 # the gates that run it use it
readme_test_command='cmake -S . -B build && cmake --build build && ctest --test-dir build --output-on-failure'

# Runs command $3... (configure, build and test build directory $1, its test
# step writing ctest's JUnit results into $2), its output kept in
# $scratch/step.log, and checks what its tests did: they ran, as many as the
# build has (no filter), and none was skipped but those that need strace (the
# failed close, the buffering modes) and their controls, where the machine
# denies ptrace, as strace shows here. When the command fails, its failed
# tests are the gate's last message. Prints, sorted, the names of those that
# passed into $scratch/passed.
tested() {
    local build=$1 junit=$2 status=0 failed="" listed ran recorded skipped
    shift 2
    "$@" >"$scratch/step.log" 2>&1 || status=$?
    cat "$scratch/step.log"
    if [[ $status -ne 0 ]]; then
        [[ ! -s $junit ]] || failed=$(junit_cases "$junit" failed | paste -sd ' ')
        fail "${failed:+these tests failed: $failed; }the configure, build and test command failed (status $status, above)"
    fi
    [[ -s $junit ]] || fail "the test step wrote no results into $junit"
    listed=$(ctest --test-dir "$build" --show-only=json-v1 | jq '.tests | length')
    ran=$(junit_cases "$junit" | wc -l)
    recorded=$(grep -c '<testcase ' "$junit" || true)
    [[ $ran == "$recorded" ]] ||
        fail "xmlstarlet reads $ran test cases of ctest's JUnit results $junit, which holds $recorded: is xmlstarlet missing or broken?"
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
# of status $2 alone where it is given: passed, failed, or skipped (not run,
# or disabled).
junit_cases() {
    local select='//testcase' names status=0
    case ${2-} in
    passed) select+="[@status='run']" ;;
    failed) select+="[@status='fail']" ;;
    skipped) select+="[@status='notrun' or @status='disabled']" ;;
    esac
    names=$(xmlstarlet select --text --template --match "$select" --value-of @name --nl "$1") || status=$?
    # 1: no test case matched.
    [[ $status -le 1 ]] || fail "xmlstarlet cannot read ctest's JUnit results $1 (it exited with $status)"
    [[ -z $names ]] || LC_ALL=C sort <<<"$names"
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

# Sets hardening_options, those that hardening-check needs here. A system
# whose C runtime start files carry no CET marking (Debian 12's and 13's)
# gives no program that marking, however it is compiled: there, the
# control-flow line cannot say yes and is not required. The
# branch-protection line (Debian 13's) looks for AArch64's BTI and PAC, which
# no other architecture has.
hardening_exemptions() {
    local notes report machine
    hardening_options=()
    printf 'int main(void) { return 0; }\n' | gcc -x c -fcf-protection -o "$scratch/cet-probe" -
    notes=$(readelf -n "$scratch/cet-probe")
    [[ $notes == *"x86 feature: IBT, SHSTK"* ]] || hardening_options+=(--nocfprotection)
    # hardening-check fails the probe; only the lines it reports matter here.
    report=$(hardening-check "$scratch/cet-probe" 2>&1 || true)
    machine=$(uname -m)
    if [[ $machine != aarch64 && $report == *" Branch Protection:"* ]]; then
        hardening_options+=(--nobranchprotection)
    fi
}

# Applies a mutant of tests/mutants (file $1 of the current clone, sed
# expression $2, slip $3), keeping the original file as $4, and fails unless
# it changes exactly one line, saying where the mutant is ($5).
apply_mutant() {
    local file=$1 expression=$2 slip=$3 original=$4 where=$5 changed
    cp "$file" "$original"
    sed -i -e "$expression" "$file"
    changed=$(diff "$original" "$file" | grep -c '^>' || true)
    [[ $changed -ne 0 ]] || fail "the mutant '$slip' ($where) changes no line of $file: its expression no" \
        "longer matches the file, and must follow the change (a rename, say)"
    [[ $changed -eq 1 ]] || fail "the mutant '$slip' ($where) changes $changed lines of $file, not one"
}

# Applies a mutant as apply_mutant does (where it is: $6), and fails unless
# it builds with command $4 and makes test command $5 fail; then puts the file back, for
# the next build to compile again.
mutant_killed() {
    local file=$1 expression=$2 slip=$3 where=$6 original log
    original=$(mktemp "$scratch/original.XXXXXX")
    log=$(mktemp "$scratch/mutant.XXXXXX")
    apply_mutant "$file" "$expression" "$slip" "$original" "$where"
    if ! sh -ec "$4" >"$log" 2>&1; then
        tail -n 20 "$log" >&2
        fail "the mutant '$slip' does not build"
    fi
    if sh -c "$5" >>"$log" 2>&1; then
        fail "the mutant '$slip' ($where) of $file survived: the tests pass with it"
    fi
    echo "killed: $slip"
    cp "$original" "$file"
}
