# shellcheck shell=bash
# The end of a run of .ci/run: each gate's verdict, as .ci/gate wrote it in
# $CI_WORK/results, a failed gate's own message first.
set -Eeuo pipefail
shopt -s inherit_errexit

# Prints the verdict of each of gates $@, the failed ones first, and sets
# failed to their names; a gate that wrote no verdict did not run.
# shellcheck disable=SC2034 # .ci/run reads failed
show_verdicts() {
    local gate verdict cpu line
    for gate in "$@"; do
        if [[ -s $CI_WORK/results/$gate ]]; then
            IFS=$'\t' read -r verdict cpu line <"$CI_WORK/results/$gate"
        else
            verdict=failed cpu=0 line="gate $gate: did not run, as a gate it needs failed"
        fi
        printf '%s\t%-17s %6s CPU-s  %s\n' "$verdict" "$gate" "$cpu" "${line#"$gate passed: "}"
    done | sort -s -t $'\t' -k 1,1 >"$CI_WORK/verdicts"
    cut -f 2- "$CI_WORK/verdicts"
    failed=$(awk -F '\t' '$1 == "failed" { split($2, name, " "); print name[1] }' "$CI_WORK/verdicts" | paste -sd ' ')
}
