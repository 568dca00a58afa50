#!/usr/bin/env bats
# What .ci/run makes of its gates' verdicts, one case each: in a clone of the
# checkout, planted gates are added beside the real ones, and a run of one of
# them must exit 0 only when that gate exits 0 with its last line showing what
# its head says; otherwise it must exit non-zero, name the gate with its own
# last message first, and never show it as passed. A gate that hangs is
# killed once it has been quiet for CI_QUIET seconds.
# Usage: bats tests/ci-run.bats (needs what bash .ci/run --packages prints
# for no gate: cmake, jq, dpkg-dev, git)
bats_require_minimum_version 1.5.0

setup() {
    git clone -q "$BATS_TEST_DIRNAME/.." "$BATS_TEST_TMPDIR/clone"
    cd "$BATS_TEST_TMPDIR/clone" || return
}

# Plants gate $1 whose code is $2, beside the real ones.
plant() {
    printf '%s\n' '#!/usr/bin/env bash' "# checks: a planted gate" '# cpus: 1' '# seconds: 1' \
        '# shows: the planted line' 'source .ci/lib.sh' "$2" >".ci/gates/$1"
    git add ".ci/gates/$1"
}

# Runs gate $1 alone; the run must fail, and the gate's line of its summary
# must be the gate's own last message, saying $2, not a passed line.
fails_naming() {
    local summary line
    run -1 env CI_QUIET=4 bash .ci/run "$1"
    echo "$output"
    summary=${output##*What the gates showed}
    line=$(grep -E "^$1 +[0-9.]+ CPU-s  " <<<"$summary")
    [[ $line == *" CPU-s  gate $1: $2"* ]]
    [[ $output == *".ci/run: a gate failed"* ]]
    [[ $output != *"Every gate passed"* ]]
}

@test "a gate that passes, as its control: the run passes" {
    plant planted 'passed "the planted line"'
    run -0 bash .ci/run planted
    echo "$output"
    [[ $output == *"Every gate passed"* ]]
}

@test "a gate that fails" {
    plant planted 'fail "the planted failure"'
    fails_naming planted "the planted failure"
}

@test "a gate that prints its passed line, then fails" {
    plant planted $'passed "the planted line"\nexit 3'
    fails_naming planted "exited with 3"
}

@test "a gate that exits 0 without showing what its head says" {
    plant planted 'passed "another line"'
    fails_naming planted "its last line does not show 'the planted line'"
}

@test "a gate that hangs" {
    plant planted 'sleep 600'
    fails_naming planted "for 4 s it wrote nothing and used no processor time"
}

@test "a gate whose needed gate fails does not run, and fails" {
    plant planted-need 'fail "the planted failure"'
    plant planted $'# needs: planted-need\npassed "the planted line"'
    fails_naming planted "did not run"
}

@test "a gate that leaves a daemon writing in its scratch: the daemon is ended first" {
    # Its own session, as a Wine server's; it fills the gate's home as fast
    # as it can, so that a removal beside it would fail.
    plant planted $'setsid bash -c \'while :; do mkdir -p "$HOME/planted-daemon/$RANDOM"; done\' </dev/null >/dev/null 2>&1 &\nsleep 1\npassed "the planted line"'
    run -0 bash .ci/run planted
    echo "$output"
    [[ $output == *"Every gate passed"* ]]
    run ! pgrep -f planted-daemon
}
