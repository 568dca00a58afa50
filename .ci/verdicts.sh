# shellcheck shell=bash
# The end of a run of .ci/run: each gate's verdict, from ctest's JUnit
# results, the failed gates first, each with its own first message.
set -Eeuo pipefail
shopt -s inherit_errexit

# Prints the verdict of each gate of file $2 (a line each: its name, a tab
# and what its head says it shows) from ctest's JUnit results $1, for gates
# of a timeout of $3 seconds, and sets failed to the names of the failed
# ones. A passed gate's verdict is its last line; a failed gate's, its first
# "gate NAME: " line, or its setup's (.ci/scratch), or what ctest found.
show_verdicts() {
    local records verdicts recorded separators
    # A record a test: its name, status, seconds, ctest's message and output.
    records=$(xmlstarlet select --text --template --match '//testcase' --value-of @name -o $'\037' \
        --value-of @status -o $'\037' --value-of @time -o $'\037' --value-of failure/@message -o $'\037' \
        --value-of system-out -o $'\036' "$1") || fail "xmlstarlet cannot read ctest's JUnit results $1"
    recorded=$(grep -c '<testcase ' "$1" || true)
    separators=$(tr -cd '\036' <<<"$records")
    [[ $recorded == "${#separators}" ]] ||
        fail "xmlstarlet reads ${#separators} tests of ctest's JUnit results $1, which holds $recorded: is xmlstarlet missing or broken?"
    verdicts=$(awk -v gates="$2" -v timeout="$3" -f .ci/verdicts.awk <<<"$records")
    sort -s -t $'\t' -k 1,1 <<<"$verdicts" | cut -f 2-
    # shellcheck disable=SC2034 # .ci/run reads it
    failed=$(awk -F '\t' '$1 == 0 { split($2, name, " "); print name[1] }' <<<"$verdicts" | paste -sd ' ')
}
