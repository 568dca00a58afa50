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
