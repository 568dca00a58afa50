# shellcheck shell=bash
# What a run of .ci/run tests, and the gates' project configured from it, in
# the run's scratch directory.
set -Eeuo pipefail
shopt -s inherit_errexit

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
    git clone -q --shared --no-checkout . "$1/source"
    git -C "$1/source" checkout -q -B ci "$commit"
    [[ -n $3 ]] || echo "Testing $tested${untracked:+; untracked, and not tested: $untracked}"
}

# Configures the gates' project of $1/source in $1/ci for $2 processors and
# a timeout of $3 seconds a gate.
configure_gates() {
    if ! cmake -S "$1/source/.ci" -B "$1/ci" -DCI_CPUS="$2" -DCI_TIMEOUT="$3" >"$1/configure.log" 2>&1; then
        cat "$1/configure.log" >&2
        fail "the gates' project in .ci/ does not configure"
    fi
}
