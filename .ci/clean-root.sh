# shellcheck shell=bash
# What the gates of Debian's pipeline share, beside .ci/lib.sh. They build,
# install and test the release's package in a clean root of this machine's
# Debian release (the root gate's), whose toolchain made the release files,
# so that a package built there compares byte for byte; each in user
# namespaces, so that any user can run them and nothing is installed on the
# machine.
# shellcheck source=.ci/lib.sh
source .ci/lib.sh
# shellcheck source=.ci/sources.sh
source .ci/sources.sh

# The gate calls this first: it sets suite, the gate's Debian release, and
# root_tarball, the root gate's clean root of it. The tools map the
# subordinate IDs that /etc/subuid and /etc/subgid give root, who the gates
# run as, into their namespaces; .ci/run gives root a range of its own there.
# sbuild unpacks its chroot in the gate's scratch directory, so that a build
# that is killed leaves it there, to be removed with the gate's.
in_clean_root() {
    if ! unshare --map-auto --map-root-user true 2>"$scratch/unshare.err"; then
        fail "a clean root needs a user namespace with subordinate IDs, which this run cannot make" \
            "($(<"$scratch/unshare.err")): /etc/subuid and /etc/subgid give none to the user who runs it;" \
            "the gates that do not build in a clean root run without them: bash .ci/run GATE..."
    fi
    # shellcheck disable=SC2016 # perl's own variable
    printf '$unshare_tmpdir_template = "%s/tmp.sbuild.XXXXXXXXXX";\n1;\n' "$TMPDIR" >"$HOME/.sbuildrc"
    suite=$CI_DEBIAN
    root_tarball=$CI_IN/root/$suite-$(dpkg --print-architecture).tar
}

# Prints the archive of Debian $suite itself, without its updates.
debian_mirror() {
    local sources
    sources=$(debian_sources)
    awk -v suite="$suite" '$3 == suite { print $2; exit }' <<<"$sources"
}

# Builds the release's source package in the clean root with sbuild, as
# Debian's build daemons do, with sbuild's options $@, into $scratch/built,
# for the distribution that debian/changelog names.
sbuild_in_clean_root() {
    local dsc distribution log failed
    dsc=$(release_file 'hamming_*.dsc')
    distribution=$(dpkg-parsechangelog -S Distribution)
    mkdir "$scratch/built"
    if ! sbuild --chroot-mode=unshare --chroot="$root_tarball" --dist="$distribution" --no-run-piuparts \
        --no-run-autopkgtest --build-dir="$scratch/built" "$@" "$dsc" >"$scratch/sbuild.out" 2>&1; then
        # The log itself, not the link that sbuild makes to it.
        log=$(compgen -G "$scratch/built/*_*-????-??-??T??:??:??Z.build") || {
            cat "$scratch/sbuild.out" >&2
            fail "sbuild could not build the package in the clean root, and wrote no build log (its output is above)"
        }
        failed=$(sed -n 's/^\t *[0-9]* - \(.*\) (.*)$/\1/p' "$log" | paste -sd ' ')
        if [[ -n $failed ]]; then
            failed_tests_output "$log" >&2
            fail "these tests of the package failed in the clean root: $failed (their output is above)"
        fi
        tail -n 40 "$log" >&2
        fail "sbuild could not build the package in the clean root (its log's end is above)"
    fi
}

# Prints what ctest showed in build log $1 of the tests that failed: each
# one's status line and output (debhelper runs ctest with its output on
# failure), and ctest's summary.
failed_tests_output() {
    awk '/^ *[0-9]+\/[0-9]+ Test +#[0-9]+: / { show = !/ Passed / }
         /^ *Start +[0-9]+: / { show = 0 }
         /^[0-9]+% tests passed/ { show = 1 }
         show { print }
         /^Errors while running CTest/ { exit }' "$1"
}

# Fails unless the package that sbuild built is the release's, byte for byte,
# a check shown to reject a package of one byte more; prints its path.
built_release_package() {
    local deb built
    deb=$(release_file 'hamming_*.deb')
    built=$scratch/built/${deb##*/}
    cmp "$deb" "$built" >&2 || fail "$built is not the release's ${deb##*/}"
    cp "$deb" "$scratch/planted.deb"
    printf x >>"$scratch/planted.deb"
    rejects "a package of one byte more" cmp "$deb" "$scratch/planted.deb" >&2
    echo "$built"
}
