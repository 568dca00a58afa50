#!/usr/bin/env bats
# What scripts/release refuses, one case each, tagged refusal: in a clone of
# the checkout's commit a change is committed, and scripts/release must fail,
# saying why, and write no package. And uncommitted changes are said and left
# out: a clone with them makes the bytes of the commit's release files, which
# RELEASE_DIR holds (made here when it is unset), both made as CI makes them,
# an Unreleased section of CHANGELOG.md allowed.
# Usage: bats tests/release.bats (needs what scripts/release needs)
bats_require_minimum_version 1.5.0

setup_file() {
    if [[ -z ${RELEASE_DIR-} ]]; then
        RELEASE_DIR=$BATS_FILE_TMPDIR/release
        "$BATS_TEST_DIRNAME/../scripts/release" --unreleased "$RELEASE_DIR" >/dev/null
    fi
    export RELEASE_DIR
}

setup() {
    git clone -q "$BATS_TEST_DIRNAME/.." "$BATS_TEST_TMPDIR/clone"
    cd "$BATS_TEST_TMPDIR/clone" || return
    out=$BATS_TEST_TMPDIR/out
}

# Commits the change made, then scripts/release must fail saying $1, and write
# no package. It runs as CI's release gate runs it, an Unreleased section of
# CHANGELOG.md allowed, unless release_options says otherwise.
release_options=(--unreleased)
refused_saying() {
    local packages
    git -c user.name=CI -c user.email=ci@invalid commit -qam "planted"
    run -1 scripts/release "${release_options[@]}" "$out"
    echo "$output"
    [[ $output == *"$1"* ]]
    packages=$(compgen -G "$out/*.deb" || true)
    [[ -z $packages ]]
}

# bats test_tags=refusal
@test "a debian/changelog version that is not CHANGELOG.md's" {
    sed -i '1s/(\([^)]*\))/(\1.1)/' debian/changelog
    refused_saying "CHANGELOG.md's newest heading is"
}

# bats test_tags=refusal
@test "a debian/changelog day that is not CHANGELOG.md's" {
    local heading day
    heading=$(grep -m 1 '^## [0-9]' CHANGELOG.md)
    day=$(date -u -d "${heading##* - } + 1 day" +%F)
    sed -i "0,/^## [0-9]/s/ - [0-9-]*\$/ - $day/" CHANGELOG.md
    refused_saying "CHANGELOG.md's newest heading is"
}

# bats test_tags=refusal
@test "an Unreleased CHANGELOG.md section, where a version is cut" {
    if grep -qx '## Unreleased' CHANGELOG.md; then
        sed -i 's/^## Unreleased$/&\n\n- Planted./' CHANGELOG.md
    else
        sed -i '0,/^## /s/^## /## Unreleased\n\n- Planted.\n\n&/' CHANGELOG.md
    fi
    release_options=()
    refused_saying "newest section is '## Unreleased'"
}

# bats test_tags=refusal
@test "an UNRELEASED debian/changelog entry" {
    sed -i '1s/) [a-z-]*;/) UNRELEASED;/' debian/changelog
    refused_saying "is UNRELEASED"
}

# bats test_tags=refusal
@test "a second CHANGELOG.md heading for the version" {
    local heading
    heading=$(grep -m 1 '^## [0-9]' CHANGELOG.md)
    printf '\n%s - 2001-02-03\n\n- Planted.\n' "${heading% - *}" >>CHANGELOG.md
    refused_saying "headings for version"
}

# bats test_tags=refusal
@test "a debian/changelog entry signed by another than debian/control's Maintainer" {
    sed -i '0,/^ -- /s/^ -- .*>  / -- A User <user@example.com>  /' debian/changelog
    refused_saying "not as debian/control's Maintainer"
}

# bats test_tags=refusal
@test "a mail host that lintian calls bogus, though signed as the Maintainer" {
    sed -i 's/^Maintainer: \(.*\)<.*>$/Maintainer: \1<hamming@localhost>/' debian/control
    sed -i '0,/^ -- /s/<[^>]*>  /<hamming@localhost>  /' debian/changelog
    refused_saying "lintian calls it bogus"
}

# bats test_tags=refusal
@test "a source package that lintian fails" {
    sed -i 's|^Section: utils$|&\nVcs-Browser: ftp://example.org/hamming|' debian/control
    refused_saying "vcs-field-uses-unknown-uri-format"
}

# bats test_tags=refusal
@test "a Maintainer named with an apostrophe: the suggested signing runs as it reads" {
    local command signer maintainer
    sed -i "s/^Maintainer: .*</Maintainer: Jo O'Brien </" debian/control
    refused_saying "not as debian/control's Maintainer"
    command=${output##*sign it with }
    command=${command%%$'\n'*}
    eval "$command"
    signer=$(dpkg-parsechangelog -S Maintainer)
    maintainer=$(sed -n 's/^Maintainer: //p' debian/control)
    [[ $signer == "$maintainer" ]]
}

# bats test_tags=refusal
@test "a directory that holds another release of the version: refused, and left as it was" {
    local name left
    mkdir "$out"
    cp "$RELEASE_DIR"/*.tar.gz "$out/"
    echo "planted" >>README.md
    git -c user.name=CI -c user.email=ci@invalid commit -qam "planted"
    run -1 scripts/release --unreleased "$out"
    echo "$output"
    [[ $output == *"already holds a release of"*"remove it, or give another directory"* ]]
    for name in "$out"/*; do
        cmp "$name" "$RELEASE_DIR/${name##*/}"
    done
    left=$(find "$out" -mindepth 1 -printf '%f\n')
    [[ $left == "${name##*/}" ]]
}

# bats test_tags=refusal
@test "a build that fails: its first error shown, its whole log kept, and nothing else written" {
    local left
    echo 'int broken(' >>src/main.cpp
    refused_saying "error: expected"
    grep -q "error: expected" "$out"/*.build
    left=$(find "$out" -mindepth 1 -printf '%f\n')
    [[ $left == *.build && $left != *$'\n'* ]]
}

@test "uncommitted changes: said, and left out, under umask 077 and a TMPDIR with a space" {
    local name mode left tmp="$BATS_TEST_TMPDIR/tmp dir"
    echo "- Planted." >>CHANGELOG.md
    echo "planted" >staged.txt
    git add staged.txt
    echo "planted" >untracked.txt
    mkdir "$tmp"
    # shellcheck disable=SC2016 # the inner bash expands it
    TMPDIR=$tmp run -0 bash -c 'umask 077 ; exec scripts/release --unreleased "$1"' release "$out"
    echo "$output"
    [[ $output == *"uncommitted changes"* ]]
    for name in "$RELEASE_DIR"/*.tar.gz "$RELEASE_DIR"/*.dsc "$RELEASE_DIR"/*.tar.xz "$RELEASE_DIR"/hamming_*.deb; do
        cmp "$name" "$out/${name##*/}"
        mode=$(stat -c %a "$out/${name##*/}")
        [[ $mode == 644 ]]
    done
    left=$(find "$tmp" -mindepth 1)
    [[ -z $left ]]
}
