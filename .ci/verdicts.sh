# shellcheck shell=bash
# The end of a run of .ci/run: each gate's verdict, the line that the gate
# recorded (.ci/lib.sh's passed and fail, .ci/gate), the failed gates first;
# for a gate that recorded no failure of its own, what ctest's own list of
# the tests that failed says of it (timed out, or not run).
set -Eeuo pipefail
shopt -s inherit_errexit

# The longest verdict line shown; a gate's log has the rest.
verdict_width=300

# Prints the verdict of each gate named in file $1, a name a line, from the
# verdicts in directory $2 and ctest's log $3, for gates of a timeout of $4
# seconds; sets failed to the names of the failed ones.
show_verdicts() {
    local gate reason verdict list shown=() passed_lines=()
    local -A why=()
    # The last such list of the log, ctest's own: a failed gate's output,
    # which comes before it, may hold a list of its own (trixie's run's).
    # A line a test: its number, name, (reason) and, in newer ctest, its labels.
    list=$(awk '/^The following tests FAILED:$/ { list = ""; inside = 1; next }
        /^\t/ { if (inside) list = list $0 "\n"; next } { inside = 0 } END { printf "%s", list }' "$3" |
        sed -n 's/^\t *[0-9]* - \([^ ]*\) (\([^)]*\)).*$/\1\t\2/p')
    while IFS=$'\t' read -r gate reason; do
        [[ -z $gate ]] || why[$gate]=$reason
    done <<<"$list"
    failed=""
    while IFS= read -r gate; do
        verdict=""
        # A message of several lines, as one.
        [[ ! -s $2/$gate ]] || verdict=$(paste -sd ' ' "$2/$gate")
        reason=${why[$gate]-}
        if [[ -z $reason && $verdict == "$gate passed: "* ]]; then
            passed_lines+=("$(printf '%-17s %s' "$gate" "${verdict#"$gate passed: "}")")
            continue
        elif [[ $reason == Timeout ]]; then
            verdict="gate $gate: ended by ctest's timeout, after $4 seconds"
        elif [[ $verdict != "gate $gate: "* && $reason == "Not Run" ]]; then
            verdict="gate $gate: did not run, as a gate it needs failed"
        elif [[ $verdict != "gate $gate: "* ]]; then
            verdict="gate $gate: ctest says ${reason:-it passed}, and the gate recorded no verdict of its own (its output is above)"
        fi
        failed+=${failed:+ }$gate
        shown+=("$(printf '%-17s %s' "$gate" "$verdict")")
    done <"$1"
    shown+=("${passed_lines[@]}")
    for verdict in "${shown[@]}"; do
        [[ ${#verdict} -le $verdict_width ]] || verdict="${verdict:0:verdict_width-1}…"
        echo "$verdict"
    done
}
