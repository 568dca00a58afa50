#!/usr/bin/env bats
# What .ci/run makes of its gates' verdicts, one case each: in a clone of the
# checkout, planted gates are added beside the real ones, and a run of one of
# them must exit 0 only when that gate exits 0 with its last line showing what
# its head says; otherwise it must exit non-zero, name the gate with its own
# last message first, and never show it as passed. And what the gates rely on
# of bash, once, here: .ci/lib.sh's errexit, pipefail and inherit_errexit, and
# fail() ending the subshell it is called in.
# Usage: bats tests/ci-run.bats (needs what bash .ci/run --packages prints
# for no gate)
bats_require_minimum_version 1.5.0

setup() {
    git clone -q "$BATS_TEST_DIRNAME/.." "$BATS_TEST_TMPDIR/clone"
    cd "$BATS_TEST_TMPDIR/clone" || return
    # The runs' kept caches are the case's own.
    export XDG_CACHE_HOME=$BATS_TEST_TMPDIR/cache
}

# Plants gate $1 that keeps entry thing/planted-$2 of the cache, holding a file
# of $2 alone, and passes saying how; $3 is code to run after it.
plant_keeper() {
    plant "$1" $'source .ci/cache.sh\nmake() { echo "'"$2"$'" >"$1/file"; }
prove() { [[ $(<"$1/file") == '"$2"$' ]]; }
keep_entry "$CI_CACHE/thing/planted-'"$2"$'" make prove\n'"${3-}"$'\npassed "the planted line, $how"'
}

# Plants gate $1 whose code is $2, beside the real ones; $3 is more of its head.
plant() {
    printf '%s\n' '#!/usr/bin/env bash' "# checks: a planted gate" '# cpus: 1' '# seconds: 1' \
        '# shows: the planted line' ${3:+"$3"} '#' 'source .ci/lib.sh' "$2" >".ci/gates/$1"
    git add ".ci/gates/$1"
}

# Runs gate $1 alone; the run must fail, and the gate's line of its summary
# must be the gate's own last message, saying $2, not a passed line; the
# run's last line names the gate to rerun.
fails_naming() {
    local summary line
    run -1 bash .ci/run "$1"
    echo "$output"
    summary=${output##*What the gates showed}
    line=$(grep -E "^$1 +[0-9.]+ CPU-s  " <<<"$summary")
    [[ $line == *" CPU-s  gate $1: $2"* ]]
    [[ " ${output##*rerun them alone with: bash .ci/run} " == *" $1 "* ]]
    [[ $output != *"Every gate passed"* ]]
}

@test "a gate that passes, as its control: the run passes" {
    plant planted 'passed "the planted line"'
    run -0 bash .ci/run planted
    echo "$output"
    [[ $output == *"Every gate passed"* ]]
}

@test "a gate that fails: its message, once" {
    plant planted 'fail "the planted failure"'
    fails_naming planted "the planted failure"
    local count
    count=$(grep -c "gate planted: the planted failure" <<<"${output%%What the gates showed*}")
    [[ $count -eq 1 ]]
}

@test "a gate that prints its passed line, then fails" {
    plant planted $'passed "the planted line"\nexit 3'
    fails_naming planted "exited with 3"
}

@test "a gate that exits 0 without showing what its head says" {
    plant planted 'passed "another line"'
    fails_naming planted "its last line does not show 'the planted line'"
}

@test "a gate that hangs is ended by ctest's timeout" {
    plant planted 'sleep 600'
    CI_TIMEOUT=3 fails_naming planted "ended before it finished, by ctest's timeout (3)"
    run ! pgrep -f 'sleep 600'
}

@test "a gate whose needed gate fails does not run, and fails" {
    plant planted-need 'fail "the planted failure"'
    plant planted 'passed "the planted line"' '# needs: planted-need'
    fails_naming planted "did not run"
}

@test "a gate that leaves a daemon running fails, naming it, and the daemon is ended" {
    # Its own session, as a Wine server's.
    plant planted $'setsid bash -c \'exec -a planted-daemon sleep 600\' </dev/null >/dev/null 2>&1 &\npassed "the planted line"'
    fails_naming planted "processes that left its session outlived it, and were killed: "
    [[ $output == *"planted-daemon"* ]]
    run ! pgrep -f planted-daemon
}

@test "a gate's head is its first comment lines alone, and a wrong one is named" {
    plant planted 'passed "the planted line"' '# shows: the planted line'
    local flat
    run -1 bash .ci/run --list
    flat=$(tr -s ' \n' '  ' <<<"$output")
    [[ $flat == *".ci/gates/planted:6: the head's field 'shows:' is there twice"* ]]
    plant planted $'# needs: no such gate, in a comment of the body\npassed "the planted line"'
    run -0 bash .ci/run planted
}

@test "what a gate relies on of bash: each failure ends it, with its message" {
    local case code said
    # shellcheck disable=SC2016 # the planted gates' own code
    for case in 'false => this command failed (status 1' 'false | cat => this command failed (status 1' \
        'value=$(false; echo more) => this command failed (status 1' \
        'value=$(fail "in a substitution") => in a substitution' \
        'rejects "a check that passes" true => a check of this gate'\''s passed a check that passes'; do
        code=${case%% => *} said=${case#* => }
        plant planted "$code"$'\npassed "the planted line"'
        fails_naming planted "$said"
    done
    # In a condition, as rejects runs a check, errexit is off: only fail ends it.
    plant planted $'rejects "a check that fails" fail "the planted check"\npassed "the planted line"'
    run -0 bash .ci/run planted
    plant planted $'check() {\n    false\n    true\n}\nrejects "a check whose failing command is not its last" check\npassed "the planted line"'
    fails_naming planted "a check of this gate's passed a check whose failing command is not its last"
}

@test "a run stopped by a signal ends its gates and leaves nothing behind" {
    local run status=0 started
    plant planted $'touch "$CI_SCRATCH/../../started"\nexec -a planted-sleeper sleep 600'
    bash .ci/run planted >"$BATS_TEST_TMPDIR/run.out" 2>&1 &
    run=$!
    until started=$(compgen -G "${TMPDIR:-/tmp}/tmp.*/work/started"); do
        sleep 0.1
    done
    kill -TERM "$run"
    wait "$run" || status=$?
    cat "$BATS_TEST_TMPDIR/run.out"
    [[ $status -eq 130 ]]
    run ! pgrep -f planted-sleeper
    [[ ! -e ${started%/work/started} ]]
}

@test "a rewrite of /etc/subuid during a clean-root gate, as useradd makes, does not reach it" {
    local run status=0 started uid
    uid=$(id -u)
    [[ $uid -eq 0 ]] || skip "only root's subordinate IDs are the gates' own; a user's are the machine's"
    plant planted $'source .ci/clean-root.sh\nin_clean_root\ntouch "$CI_SCRATCH/started"
until [[ -e $CI_SCRATCH/rewritten ]]; do sleep 0.1; done
unshare --map-auto --map-root-user true\npassed "the planted line"'
    bash .ci/run planted >"$BATS_TEST_TMPDIR/run.out" 2>&1 &
    run=$!
    until started=$(compgen -G "${TMPDIR:-/tmp}/tmp.*/work/scratch/planted/started"); do
        sleep 0.1
    done
    cp -p /etc/subuid /etc/subuid-
    mv /etc/subuid- /etc/subuid
    touch "${started%started}rewritten"
    wait "$run" || status=$?
    cat "$BATS_TEST_TMPDIR/run.out"
    [[ $status -eq 0 ]]
}

@test "a clean-root gate as root, on a machine whose /etc/subuid holds another user's range first, as useradd leaves it" {
    local uid ids
    uid=$(id -u)
    [[ $uid -eq 0 ]] || skip "only root's subordinate IDs are the gates' own; a user's are the machine's"
    plant planted $'source .ci/clean-root.sh\nin_clean_root\nunshare --map-auto --map-root-user true\npassed "the planted line"'
    cp -a /etc "$BATS_TEST_TMPDIR/etc"
    for ids in subuid subgid; do
        echo "alice:100000:65536" >"$BATS_TEST_TMPDIR/etc/$ids"
        [[ ! -e /etc/$ids ]] || cat "/etc/$ids" >>"$BATS_TEST_TMPDIR/etc/$ids"
    done
    # shellcheck disable=SC2016 # the inner sh expands it
    run -0 unshare --mount --propagation private -- sh -ec 'mount --bind "$1" /etc; exec bash .ci/run planted' \
        sh "$BATS_TEST_TMPDIR/etc"
    echo "$output"
    [[ $output == *"Every gate passed"* ]]
}

@test "a kept entry is used only while it is what was made, and else made anew, saying so" {
    local entry=$XDG_CACHE_HOME/hamming-ci/thing/planted-0123456789abcdef
    plant_keeper planted 0123456789abcdef
    for how in "made now" "kept from an earlier run"; do
        run -0 bash .ci/run planted
        [[ $output == *"CPU-s  the planted line, $how"* ]]
    done
    # Cut short, as a kept root once was, and then forged, digests and all.
    : >"$entry/file"
    run -0 bash .ci/run planted
    [[ $output == *"made anew, as the one kept was not what was made"* ]]
    echo another >"$entry/file"
    (cd "$entry" && b2sum file >B2SUMS)
    run -0 bash .ci/run planted
    [[ $output == *"made anew, as the one kept was not what was made"* ]]
    [[ $(<"$entry/file") == 0123456789abcdef ]]
}

@test "a run removes what no run uses, and only when no other run holds the cache" {
    local kept=$XDG_CACHE_HOME/hamming-ci/thing key started run status=0
    mkdir -p "$kept/planted-0000000000000001.new.XXXXXX"
    for key in 0000000000000002 0000000000000003 0000000000000004; do
        mkdir "$kept/planted-$key"
        touch -d "2001-01-01 00:00:0${key: -1}" "$kept/planted-$key"
    done
    # Another run holds the cache while this one runs: nothing goes.
    plant_keeper planted 00000000000000aa
    plant_keeper planted-other 00000000000000bb $'touch "$CI_SCRATCH/../../started"
until [[ -e $CI_SCRATCH/../../go ]]; do sleep 0.1; done'
    git -c user.name=CI -c user.email=ci@invalid commit -qm planted
    bash .ci/run planted-other >"$BATS_TEST_TMPDIR/other.out" 2>&1 &
    run=$!
    until started=$(compgen -G "${TMPDIR:-/tmp}/tmp.*/work/started"); do
        sleep 0.1
    done
    run -0 bash .ci/run planted
    [[ -d $kept/planted-0000000000000001.new.XXXXXX && -d $kept/planted-0000000000000002 ]]
    touch "${started%started}go"
    wait "$run" || status=$?
    cat "$BATS_TEST_TMPDIR/other.out"
    [[ $status -eq 0 && -d $kept/planted-00000000000000bb ]]
    # Alone, it keeps the two newest of the name, and removes the rest.
    run -0 bash .ci/run planted
    run ls "$kept"
    echo "$output"
    [[ $output == *planted-00000000000000aa$'\n'* && $output == *planted-00000000000000bb$'\n'* ]]
    [[ $output != *planted-000000000000000* ]]
}
