# shellcheck shell=bash
# What the gates of Debian's pipeline (.ci/debian, .ci/sbuild) share: a clean
# root of this machine's Debian release, whose toolchain made the release
# files, so that a package built there compares byte for byte. The root gate
# makes it with mmdebstrap, and the others build, install and test the
# release's package in it, each in a user namespace, so that any user can run
# them and nothing is installed on the machine.

# The clean-root tools map the user's subordinate IDs, from /etc/subuid and
# /etc/subgid, into their user namespaces; root has none there. For root, the
# gate runs again in a mount namespace of its own that sees a range for root in
# both files: the machine's files stay as they are.
uid=$(id -u)
if [[ $uid -eq 0 && -z ${CI_ROOT_SUBIDS-} ]]; then
    CI_ROOT_SUBIDS=$(mktemp "${CI_WORK:?}/root-subids.XXXXXX")
    export CI_ROOT_SUBIDS
    echo "root:1879048192:65536" >"$CI_ROOT_SUBIDS"
    # shellcheck disable=SC2016 # the inner sh expands them
    exec unshare --mount --propagation private -- sh -ec '
        mount --bind "$CI_ROOT_SUBIDS" /etc/subuid
        mount --bind "$CI_ROOT_SUBIDS" /etc/subgid
        exec bash "$0" "$@"' "$0" "$@"
fi
# shellcheck source=.ci/lib.sh
source .ci/lib.sh

suite=$(debian_suite)
# shellcheck disable=SC2034 # the gates that source this use it
root_tarball=$CI_WORK/root/$suite.tar

