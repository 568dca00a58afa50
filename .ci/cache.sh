# shellcheck shell=bash
# What the gates keep between runs, in the user's cache ($CI_CACHE): ccache's
# cache, the clean roots and each cross target's GoogleTest.
set -Eeuo pipefail
shopt -s inherit_errexit

# ccache's counts of hits and misses in the gates' cache.
ccache_counts() {
    if command -v ccache >/dev/null; then
        CCACHE_DIR=$CI_CACHE/ccache ccache --print-stats
    fi | awk -F '\t' '$1 ~ /_cache_hit$/ { hits += $2 } $1 == "cache_miss" { misses += $2 }
        END { print hits + 0, misses + 0 }'
}

# What is kept, each directory with its size.
kept_caches() {
    find "$CI_CACHE" -mindepth 1 -maxdepth 1 -type d -exec du -sh {} + |
        awk '{ sub(/.*\//, "", $2); printf "%s%s (%s)", (NR > 1 ? ", " : ""), $2, $1 } END { if (NR == 0) printf "nothing" }'
}

# A kept entry is a directory $CI_CACHE/<kind>/<name>-<key>: made whole in a
# directory beside it and renamed into place, it holds B2SUMS, the
# digests of its files as they were made, and is used only while they check
# and its proof passes; otherwise it is made anew, and the gate says so.
# Each run holds $CI_CACHE/runs.lock, shared, while it runs, and only a run
# that holds it alone removes entries (collect_garbage): none in use is.

# Succeeds when entry directory $1 holds every file of its B2SUMS, unchanged.
entry_whole() {
    [[ -s $1/B2SUMS ]] || return 1
    (
        cd "$1"
        b2sum --check --quiet --strict B2SUMS
    ) >/dev/null 2>&1
}

# Sets how (which the gates say), and keeps entry $1: where it is not whole or proof $3 of it fails
# (a function, given the directory), makes it anew with function $2, given
# the directory to fill, which must then pass the proof. One run makes an
# entry at a time; the others wait, and find it made.
# shellcheck disable=SC2034 # the gates say how
keep_entry() {
    local entry=$1 make=$2 prove=$3 lock made proven=""
    mkdir -p "${entry%/*}"
    exec {lock}>"$entry.lock"
    flock "$lock"
    # shellcheck disable=SC2310 # a failed check is the answer sought
    if entry_whole "$entry"; then
        if "$prove" "$entry"; then
            proven=yes
        fi
    fi
    if [[ -n $proven ]]; then
        how="kept from an earlier run"
    else
        how="made now"
        [[ ! -e $entry ]] || how="made anew, as the one kept was not what was made"
        made=$(mktemp -d "$entry.new.XXXXXX")
        # In the background, so that errexit holds in it, as in no condition;
        # without the lock, which is the run's, not the making's.
        "$make" "$made" {lock}>&- &
        wait "$!" || fail "could not make ${entry##*/} (above)"
        # shellcheck disable=SC2310 # a failed check is the answer sought
        "$prove" "$made" || fail "${entry##*/} as made now is not what its name promises"
        (
            cd "$made"
            find . -type f -printf '%P\0' | LC_ALL=C sort -z | xargs -0 b2sum -- >"$made.sums"
        )
        mv "$made.sums" "$made/B2SUMS"
        rm -rf "$entry"
        mv "$made" "$entry"
    fi
    touch "$entry"
    exec {lock}>&-
}

# When no other run holds the cache (the caller's lock of runs.lock is fd $1,
# shared), removes from each kind of entries (every directory of it but
# ccache's, which keeps itself) what is no entry or its lock (what was left
# half made, or kept in an older form), and of the entries of each name all
# but the two most recently used.
collect_garbage() {
    local kind old entry
    flock -n -x "$1" || return 0
    for kind in "$CI_CACHE"/*/; do
        [[ -d $kind ]] || continue
        kind=${kind%/}
        [[ ${kind##*/} != ccache ]] || continue
        find "$kind" -mindepth 1 -maxdepth 1 -regextype posix-extended ! -regex '.*-[0-9a-f]{16}(\.lock)?' \
            -exec rm -rf {} +
        old=$(find "$kind" -mindepth 1 -maxdepth 1 -type d -printf '%T@\t%p\n' | sort -rn |
            awk -F '\t' '{ name = $2; sub(/-[0-9a-f]+$/, "", name) } ++seen[name] > 2 { print $2 }')
        while IFS= read -r entry; do
            [[ -z $entry ]] || rm -rf "$entry" "$entry.lock"
        done <<<"$old"
    done
    flock -s "$1"
}
