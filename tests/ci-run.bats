#!/usr/bin/env bats
# What .ci/run makes of its gates, one case each: in a clone of the
# checkout, planted gates are added beside the real ones, and a run of one of
# them must exit 0 only when that gate exits 0 with its last line showing what
# its head says; otherwise it must exit non-zero, name the gate with its own
# first message, and never show it as passed. A gate's processes and its
# /tmp end with it, a run's with the run, however it ends, and nothing of a
# run is left behind that the next run does not remove. And what the gates
# rely on of bash, once, here: .ci/lib.sh's errexit, pipefail and
# inherit_errexit, and fail() ending the subshell it is called in. Each case
# looks at its own processes and files alone, named by PLANTED, its own
# directory, which its planted gates get from the run's environment; the
# runs' cache is there, the one place but their own where the planted gates
# may write, and they say there what they did ($cache, their CI_CACHE).
# Usage: bats tests/ci-run.bats (needs what bash .ci/run --packages prints
# for no gate)
bats_require_minimum_version 1.5.0

setup() {
    local base=/var/tmp
    git clone -q "$BATS_TEST_DIRNAME/.." "$BATS_TEST_TMPDIR/clone"
    cd "$BATS_TEST_TMPDIR/clone" || return
    # On disk, as a run's cache may not be under /tmp; inside a gate, whose
    # /var/tmp is read-only, in its TMPDIR.
    [[ -z ${CI_SCRATCH-} ]] || base=$TMPDIR
    PLANTED=$(mktemp -d "$base/planted.XXXXXX")
    # The runs' kept caches are the case's own.
    export PLANTED XDG_CACHE_HOME=$PLANTED
    cache=$PLANTED/hamming-ci
}

teardown() {
    rm -rf "$PLANTED" "/tmp/planted-tools.${PLANTED##*/}" "/tmp/planted-mount.${PLANTED##*/}"
}

# Plants gate $1 whose code is $2, beside the real ones; $3 is more of its head.
plant() {
    printf '%s\n' '#!/usr/bin/env bash' "# checks: a planted gate" '# cpus: 1' '# seconds: 1' \
        '# shows: the planted line' ${3:+"$3"} '#' 'source .ci/lib.sh' "$2" >".ci/gates/$1"
    git add ".ci/gates/$1"
}

# Runs gate $1 alone; the run must fail, and the gate's line of its summary
# must be the gate's own first message, saying $2, not a passed line; the
# run's last line names the gate to rerun.
fails_naming() {
    local summary line
    run -1 bash .ci/run "$1"
    echo "$output"
    summary=${output##*What the gates showed}
    line=$(grep -E "^$1 +gate $1: " <<<"$summary")
    [[ $line == *" gate $1: $2"* ]]
    [[ " ${output##*rerun them alone with: bash .ci/run} " == *" $1 "* ]]
    [[ $output != *"Every gate passed"* ]]
}

# Waits until the planted gate has written its scratch directory into
# $cache/started, and prints it.
scratch_of_started_gate() {
    until [[ -s $cache/started ]]; do
        sleep 0.1
    done
    cat "$cache/started"
}

# Succeeds when no process of this case's (the planted gates name theirs with
# PLANTED) is left.
none_left() {
    run ! pgrep -f "planted-[a-z]* $PLANTED"
}

# A planted gate that says where its scratch directory is, and sleeps.
started_sleeper=$'echo "$CI_SCRATCH" >"$CI_CACHE/started"\nexec -a "planted-sleeper $PLANTED" sleep 600'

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

@test "a gate that prints its passed line, then fails, or execs a failing program, or moves its standard error" {
    local case code said
    for case in 'exit 3 => exited with 3, after its passed line' \
        'exec false => exited with 1, after its passed line' \
        $'exec 2>/dev/null\nfalse => this command failed (status 1, line 10): false'; do
        code=${case%% => *} said=${case#* => }
        plant planted $'passed "the planted line"\n'"$code"
        fails_naming planted "$said"
    done
}

@test "a gate that exits 0 without showing what its head says, or without its passed line" {
    plant planted 'passed "another line"'
    fails_naming planted "its passed line does not show 'the planted line': another line"
    plant planted 'echo "planted passed: the planted line"'
    fails_naming planted "exited 0 without its passed line"
}

@test "a tool's last line without its newline does not hide the gate's failure" {
    plant planted $'printf "no newline"\nfail "the planted failure"'
    fails_naming planted "the planted failure"
}

@test "a failed gate's output that holds a list of failed tests is not taken for ctest's own" {
    plant planted $'printf "The following tests FAILED:\\n\\t  1 - planted-other (Timeout)\\n"\nfail "the planted failure"'
    plant planted-other 'passed "the planted line"'
    run -1 bash .ci/run planted planted-other
    echo "$output"
    [[ $output == *$'\nplanted-other     the planted line'* ]]
}

@test "a gate's kill 0 ends it alone, and the run goes on" {
    plant planted 'kill 0'
    plant planted-other 'passed "the planted line"'
    run -1 bash .ci/run planted planted-other
    echo "$output"
    [[ $output == *$'\nplanted           gate planted: exited with 143'* ]]
    [[ $output == *$'\nplanted-other     the planted line'* ]]
}

@test "a gate writes only where it may: its scratch directory, its work, the cache and its own /tmp" {
    # shellcheck disable=SC2016 # the planted gate's own code
    plant planted $'touch "$CI_SCRATCH/mine" "$CI_OUT/mine" "$CI_CACHE/mine" /tmp/mine
touch "$PLANTED/outside"\npassed "the planted line"'
    fails_naming planted "this command failed (status 1, line 9): touch \"\$PLANTED/outside\""
    [[ -e $cache/mine && ! -e $PLANTED/outside ]]
}

@test "a gate that hangs is ended by ctest's timeout, and its processes with it" {
    # shellcheck disable=SC2016 # the planted gate's own code
    plant planted 'exec -a "planted-sleeper $PLANTED" sleep 600'
    CI_TIMEOUT=3 fails_naming planted "ended by ctest's timeout, after 3 seconds"
    none_left
}

@test "a gate whose needed gate fails does not run, and fails" {
    plant planted-need 'fail "the planted failure"'
    plant planted 'passed "the planted line"' '# needs: planted-need'
    fails_naming planted "did not run"
}

@test "a gate's daemon, and what it leaves in /tmp, end with the gate" {
    # Its own session, as a Wine server's.
    plant planted $'setsid bash -c \'exec -a "planted-daemon $PLANTED" sleep 600\' </dev/null >/dev/null 2>&1 &
echo left >"/tmp/planted-${PLANTED##*/}"\npassed "the planted line"'
    run -0 bash .ci/run planted
    echo "$output"
    none_left
    [[ ! -e /tmp/planted-${PLANTED##*/} ]]
}

# Makes /tmp/planted-tools.*, which holds planted-tool, and prints its path.
planted_tools() {
    local tools=/tmp/planted-tools.${PLANTED##*/}
    mkdir -m 755 "$tools"
    printf '#!/bin/sh\necho "the planted tool"\n' >"$tools/planted-tool"
    chmod 755 "$tools/planted-tool"
    echo "$tools"
}

# A planted gate's code: planted-tool, first on its PATH, runs, and its
# directory cannot be written.
# shellcheck disable=SC2016 # the planted gate's own code
uses_planted_tool=$'[[ $(planted-tool) == "the planted tool" ]]
if touch "${PATH%%:*}/mine"; then fail "it could write into its tool\'s directory"; fi
echo mine >/tmp/mine\npassed "the planted line"'

@test "a gate sees a tool on a PATH under /tmp as it is, and cannot change it" {
    local tools
    tools=$(planted_tools)
    plant planted "$uses_planted_tool"
    PATH=$tools:$PATH run -0 bash .ci/run planted
    echo "$output"
}

@test "a gate's /dev/shm is its own: two gates at once, each the first process of its namespace, name a file by it" {
    local gate other
    for gate in a b; do
        other=b
        [[ $gate == a ]] || other=a
        plant "planted-$gate" $'touch "$CI_CACHE/'"$gate"$'"
until [[ -e $CI_CACHE/'"$other"$' ]]; do sleep 0.1; done\nset -C\necho '"$gate"$' >"/dev/shm/planted-$$"
passed "the planted line"'
    done
    run -0 bash .ci/run planted-a planted-b
    echo "$output"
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

@test "a run stopped by a signal, or an interrupt of its process group, ends its gates and leaves nothing behind" {
    local signal run status scratch
    plant planted "$started_sleeper"
    # With job control, as a terminal starts it: a process group of its own,
    # whose interrupt is not ignored.
    set -m
    for signal in TERM INT; do
        rm -f "$cache/started"
        bash .ci/run planted >"$BATS_TEST_TMPDIR/run.out" 2>&1 &
        run=$!
        scratch=$(scratch_of_started_gate)
        if [[ $signal == INT ]]; then
            kill -INT -- "-$run"
        else
            kill -TERM "$run"
        fi
        status=0
        wait "$run" || status=$?
        cat "$BATS_TEST_TMPDIR/run.out"
        [[ $status -eq 130 ]]
        none_left
        [[ ! -e ${scratch%/scratch/*} ]]
    done
}

@test "a run that is killed ends its gates, and the next run removes what it left" {
    local run scratch waited
    plant planted "$started_sleeper"
    plant planted-other 'passed "the planted line"'
    bash .ci/run planted >"$BATS_TEST_TMPDIR/run.out" 2>&1 &
    run=$!
    scratch=$(scratch_of_started_gate)
    kill -KILL "$run"
    wait "$run" || true
    # The kernel ends the run's namespace as it ends unshare, in a moment;
    # a minute is the bound of this wait, not of the case.
    for ((waited = 0; waited < 600; ++waited)); do
        pgrep -f "planted-sleeper $PLANTED" >/dev/null || break
        sleep 0.1
    done
    none_left
    [[ -e ${scratch%/scratch/*} ]]
    run -0 bash .ci/run planted-other
    echo "$output"
    [[ $output == *"Removing what a run that was killed left: ${scratch%/scratch/*}"* ]]
    [[ ! -e ${scratch%/scratch/*} ]]
}

@test "two runs at once: neither removes what the other holds, and each passes" {
    local run status=0 scratch
    plant planted $'echo "$CI_SCRATCH" >"$CI_CACHE/started"
until [[ -e $CI_CACHE/go ]]; do sleep 0.1; done\npassed "the planted line"'
    plant planted-other 'passed "the planted line"'
    bash .ci/run planted >"$BATS_TEST_TMPDIR/run.out" 2>&1 &
    run=$!
    scratch=$(scratch_of_started_gate)
    run -0 bash .ci/run planted-other
    [[ -d $scratch ]]
    touch "$cache/go"
    wait "$run" || status=$?
    cat "$BATS_TEST_TMPDIR/run.out"
    [[ $status -eq 0 ]]
}

@test "a run without HOME keeps its caches in XDG_CACHE_HOME, without either says what it needs, and refuses one in memory" {
    local own
    plant planted 'passed "the planted line"'
    run -0 env -u HOME bash .ci/run planted
    [[ -d $XDG_CACHE_HOME/hamming-ci ]]
    run -1 env -u HOME -u XDG_CACHE_HOME bash .ci/run planted
    [[ $output == *"neither HOME nor XDG_CACHE_HOME is set: set one"* ]]
    for own in /tmp /dev/shm; do
        XDG_CACHE_HOME=$own/planted-${PLANTED##*/} run -1 bash .ci/run planted
        [[ $output == *"would be $own/planted-${PLANTED##*/}/hamming-ci, under $own, where what a gate writes"* ]]
        [[ ! -e $own/planted-${PLANTED##*/} ]]
    done
}

# Skips the case unless it runs as the machine's root, the one user who can
# read /etc whole, for a copy of it, become another user and map any IDs.
machine_root_only() {
    [[ $(</proc/self/uid_map) == *" 0 4294967295" ]] || skip "only the machine's root reads /etc whole, switches users and maps IDs at will"
}

@test "a broken yq is named, not taken for what the gates found" {
    mkdir "$PLANTED/fake"
    printf '#!/bin/sh\nexit 0\n' >"$PLANTED/fake/yq"
    chmod +x "$PLANTED/fake/yq"
    PATH=$PLANTED/fake:$PATH fails_naming forge "yq read no mapping of jobs from .gitlab-ci.yml"
    [[ $output == *"is yq missing or broken?"* ]]
}

# Runs command $2... in a mount namespace of its own whose /etc is a copy of
# the machine's with $1 first in /etc/subuid and /etc/subgid, as useradd
# leaves them on a machine with a user.
with_etc() {
    local ids
    cp -a /etc "$BATS_TEST_TMPDIR/etc"
    for ids in subuid subgid; do
        echo "$1" >"$BATS_TEST_TMPDIR/etc/$ids"
        [[ ! -e /etc/$ids ]] || cat "/etc/$ids" >>"$BATS_TEST_TMPDIR/etc/$ids"
    done
    shift
    bwrap --dev-bind / / --bind "$BATS_TEST_TMPDIR/etc" /etc -- "$@"
}

@test "a clean-root gate as root, on a machine whose /etc/subuid holds another user's range first" {
    machine_root_only
    plant planted $'source .ci/clean-root.sh\nin_clean_root\nunshare --map-auto --map-root-user true\npassed "the planted line"'
    run -0 with_etc "alice:100000:65536" bash .ci/run planted
    echo "$output"
    [[ $output == *"Every gate passed"* ]]
}

@test "a rewrite of /etc/subuid during a clean-root gate, as useradd makes, does not reach it" {
    local run status=0
    machine_root_only
    plant planted $'source .ci/clean-root.sh\nin_clean_root\necho "$CI_SCRATCH" >"$CI_CACHE/started"
until [[ -e $CI_CACHE/rewritten ]]; do sleep 0.1; done
unshare --map-auto --map-root-user true\npassed "the planted line"'
    with_etc "alice:100000:65536" bash .ci/run planted >"$BATS_TEST_TMPDIR/run.out" 2>&1 &
    run=$!
    scratch_of_started_gate
    # As useradd adds a user: a new file, renamed over the old.
    echo "bob:165536:65536" >"$BATS_TEST_TMPDIR/etc/subuid-"
    mv "$BATS_TEST_TMPDIR/etc/subuid-" "$BATS_TEST_TMPDIR/etc/subuid"
    touch "$cache/rewritten"
    wait "$run" || status=$?
    cat "$BATS_TEST_TMPDIR/run.out"
    [[ $status -eq 0 ]]
}

@test "a run in a user namespace, as a user's is, with a mount under /tmp: each gate runs, and sees what is there" {
    machine_root_only
    local tools mount=/tmp/planted-mount.${PLANTED##*/}
    tools=$(planted_tools)
    mkdir "$mount"
    plant planted-tool "$uses_planted_tool"
    plant planted-root $'source .ci/clean-root.sh\nin_clean_root\nunshare --map-auto --map-root-user true
[[ -d '"$mount"$' ]]\npassed "the planted line"'
    # A tmpfs under /tmp, then a user namespace, which maps root and a range
    # of root's as a user's run maps the user and the user's subordinate
    # IDs, and in which every mount of the machine's is locked, as in any
    # user's run.
    PATH=$tools:$PATH run -0 with_etc "root:1879048192:65536" bwrap --dev-bind / / --tmpfs "$mount" -- \
        unshare --user --map-auto --map-root-user --mount -- bash .ci/run planted-tool planted-root targets
    echo "$output"
    [[ $output == *"Every gate passed"* ]]
}

@test "a run with another umask and a Turkish locale gives its gates the run's own" {
    local locales=$PLANTED/locales turkish
    mkdir "$locales"
    localedef -i tr_TR -f UTF-8 "$locales/tr_TR.UTF-8"
    # The locale is there, and changes what bash makes of an i: a control.
    # shellcheck disable=SC2016 # the inner bash expands it
    turkish=$(LOCPATH=$locales LC_ALL=tr_TR.UTF-8 bash -c 'letter=i; echo "${letter^^}"')
    [[ $turkish == İ ]]
    # shellcheck disable=SC2016 # the planted gate's own code
    plant planted $'letter=i\n[[ $(umask) == 0022 && ${letter^^} == I ]]\npassed "the planted line"'
    umask 077
    LOCPATH=$locales LANG=tr_TR.UTF-8 LC_ALL=tr_TR.UTF-8 run -0 bash .ci/run planted
    echo "$output"
}

@test "packages that dpkg has not finished are named so, not as missing" {
    machine_root_only
    local dpkg=$BATS_TEST_TMPDIR/dpkg
    cp -a /var/lib/dpkg "$dpkg"
    # bash, as dpkg leaves a package while another job runs its triggers.
    awk '/^Package: / { bash = $2 == "bash" } bash && /^Status: / { $0 = "Status: install ok triggers-pending" } 1' \
        /var/lib/dpkg/status >"$dpkg/status"
    plant planted 'passed "the planted line"' '# packages: bash'
    run -1 bwrap --dev-bind / / --bind "$dpkg" /var/lib/dpkg -- bash .ci/run planted
    echo "$output"
    [[ $output == *"dpkg has not finished with some packages (dpkg --audit):"*"bash"* ]]
}

@test "a gate uses the kept root that it proved, whatever another run makes at its path later" {
    # shellcheck disable=SC2016 # the planted gate's own code
    plant planted $'source .ci/roots.sh
suite=planted
debian_sources() { echo "deb http://planted.invalid planted main"; }
mmdebstrap() {
    local arg
    [[ " $* " != *" --simulate "* ]] || echo "Inst planted (1 planted [all])"
    for arg; do [[ $arg != *.tar ]] || echo proven >"$arg"; done
}
unpack_proven() { [[ $(<"$1") == proven ]] || fail "$1 is not the proven root"; }
keep_root planted "$CI_SCRATCH/tree"
echo "made by another run" >"$CI_CACHE/other.tar"
mv "$CI_CACHE/other.tar" "$CI_CACHE/sbuild/planted-$(dpkg --print-architecture).tar"
unpack_proven "$root"\npassed "the planted line"'
    run -0 bash .ci/run planted
    echo "$output"
}
