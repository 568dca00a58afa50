# shellcheck shell=bash
# What a run of .ci/run tests, and where: the user's cache, the run's
# scratch space, the commit it tests, and the gates' project configured
# from it.
set -Eeuo pipefail
shopt -s inherit_errexit

# Removes directory $1, as its owner or, for what the clean-root tools left
# there of the user's subordinate IDs, as root of a user namespace that maps
# them.
remove_tree() {
    rm -rf "$1" 2>/dev/null || unshare --map-auto --map-root-user rm -rf "$1"
}

# Sets cache, the user's cache of what CI keeps between runs, and makes it.
user_cache() {
    local own
    [[ -n ${XDG_CACHE_HOME-}${HOME-} ]] ||
        fail "neither HOME nor XDG_CACHE_HOME is set: set one, for what CI keeps between runs in \${XDG_CACHE_HOME:-\$HOME/.cache}/hamming-ci"
    cache=$(realpath -m "${XDG_CACHE_HOME:-$HOME/.cache}/hamming-ci")
    for own in /tmp /dev/shm; do
        [[ $cache != "$own"/* ]] ||
            fail "the cache that CI keeps between runs would be $cache, under $own, where what a gate writes stays its own: set XDG_CACHE_HOME to a directory elsewhere"
    done
    mkdir -p "$cache"
}

# Sets work, the run's scratch space, a directory of /var/tmp (on disk,
# where /tmp may be memory, and passable for the processes of other IDs that
# the clean-root tools run), or, for a run inside a gate, whose /var/tmp is
# read-only, of the gate's TMPDIR; it holds a lock that the run holds while it
# runs, and which the user's cache $1 links to, in runs/; removes what the
# runs of that cache that were killed left, which none holds (but what
# --keep kept).
start_run() {
    local link old lock runs_dir=/var/tmp
    [[ -z ${CI_SCRATCH-} ]] || runs_dir=$TMPDIR
    mkdir -p "$1/runs"
    exec {lock}>"$1/runs.lock"
    flock "$lock"
    for link in "$1"/runs/*; do
        [[ -L $link ]] || continue
        old=$(readlink "$link")
        if [[ ! -e $old ]]; then
            rm "$link"
        elif [[ -e $old/kept ]]; then
            continue
        elif flock -n "$old/lock" true; then
            echo "Removing what a run that was killed left: $old" >&2
            # shellcheck disable=SC2310 # what cannot be removed is said, and the run goes on
            remove_tree "$old" || echo ".ci/run: could not remove $old (above); remove it by hand" >&2
            rm -f "$link"
        fi
    done
    work=$(mktemp -d "$runs_dir/hamming-ci.XXXXXX")
    exec {run_lock}>"$work/lock"
    flock "$run_lock"
    ln -s "$work" "$1/runs/${work##*/}"
    exec {lock}>&-
    chmod 711 "$work"
}

# Clones what the gates test into $1/source: HEAD, or, unless $2 is set, the
# working tree as a commit made beside it; sets tested, which says which, and
# says it unless $3 is set.
clone_tested() {
    local commit changed stash untracked
    commit=$(git rev-parse HEAD)
    tested="commit ${commit:0:12}"
    changed=$(git status --porcelain --untracked-files=no)
    if [[ -z $2 && -n $changed ]]; then
        stash=$(git -c user.name=CI -c user.email=ci@invalid stash create)
        commit=$(GIT_AUTHOR_NAME=CI GIT_AUTHOR_EMAIL=ci@invalid GIT_COMMITTER_NAME=CI \
            GIT_COMMITTER_EMAIL=ci@invalid git commit-tree -p HEAD -m "the working tree of ${commit:0:12}" "$stash^{tree}")
        tested="the working tree of ${tested#commit }, uncommitted changes included, as commit ${commit:0:12}"
    fi
    untracked=$(git ls-files --others --exclude-standard | paste -sd ' ')
    # Its own objects, not the checkout's, which the run then never reads.
    git clone -q --no-checkout . "$1/source"
    git -C "$1/source" checkout -q -B ci "$commit"
    [[ -n $3 ]] || echo "Testing $tested${untracked:+; untracked, and not tested: $untracked}"
}

# Configures the gates' project of $work/source in $work/ci with options
# -D$1...
configure_gates() {
    local option options=()
    for option; do
        options+=("-D$option")
    done
    if ! cmake -S "$work/source/.ci" -B "$work/ci" "${options[@]}" >"$work/configure.log" 2>&1; then
        cat "$work/configure.log" >&2
        fail "the gates' project in .ci/ does not configure"
    fi
}
