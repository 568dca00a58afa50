#!/usr/bin/env bats
# What scripts/release refuses, one case each, tagged refusal: in a clone of
# the checkout's commit a change is committed, and scripts/release must fail,
# saying why, and write no package. The release's files are named for their
# version, a snapshot between versions, and the orig is the source archive.
# And uncommitted changes are said and left out: a clone with them, tagged
# with its version, makes the bytes of the commit's release files, which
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
    git -c user.name=CI -c user.email=ci@invalid commit -q --allow-empty -am "planted"
    release_refused "$1"
}
release_refused() {
    local packages
    run -1 scripts/release "${release_options[@]}" "$out"
    echo "$output"
    [[ $output == *"$1"* ]]
    packages=$(compgen -G "$out/*.deb" || true)
    [[ -z $packages ]]
}

# The version of the files that scripts/release --unreleased makes of HEAD:
# between versions, a snapshot of the newest released one.
snapshot_version() {
    local heading stamp hash
    heading=$(grep -m 1 '^## [0-9]' CHANGELOG.md)
    heading=${heading#'## '}
    if grep -qx '## Unreleased' CHANGELOG.md; then
        stamp=$(TZ=UTC0 git show -s --format=%cd --date=format-local:%Y%m%d HEAD)
        hash=$(git rev-parse --short=12 HEAD)
        echo "${heading%% *}+git$stamp.$hash"
    else
        echo "${heading%% *}"
    fi
}

# bats test_tags=refusal
@test "a debian/changelog upstream version that is not CHANGELOG.md's" {
    sed -i '1s/(\([^)-]*\)/(\1.1/' debian/changelog
    refused_saying "CHANGELOG.md's newest heading is"
}

# bats test_tags=refusal
@test "a tag that names another version than the commit's files" {
    local version
    version=$(snapshot_version)
    git tag v9.9.9
    release_refused "is tagged v9.9.9, but its files are of version $version"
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
    local archive version left
    version=$(snapshot_version)
    mkdir "$out"
    archive=$(compgen -G "$RELEASE_DIR/hamming-*.tar.gz")
    # Of another build, as its bytes are not those that this one would write.
    { cat "$archive" && echo planted; } >"$out/${archive##*/}"
    cp "$out/${archive##*/}" "$BATS_TEST_TMPDIR/held"
    run -1 scripts/release --unreleased "$out"
    echo "$output"
    [[ $output == *"already holds a release of $version"*"remove it, or give another"* ]]
    cmp "$out/${archive##*/}" "$BATS_TEST_TMPDIR/held"
    left=$(find "$out" -mindepth 1 -printf '%f\n')
    [[ $left == "${archive##*/}" ]]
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

@test "the files: named for their version, the orig the source archive, the page of the version" {
    local version debian_version arch name deb packaged page
    version=$(snapshot_version)
    debian_version=$(dpkg-parsechangelog -S Version)
    [[ $version == "${debian_version%-*}" ]] || debian_version=$version-1
    arch=$(dpkg-architecture -q DEB_HOST_ARCH)
    for name in "hamming-$version.tar.gz" "hamming_$version.orig.tar.gz" \
        "hamming_$debian_version.dsc" "hamming_$debian_version.debian.tar.xz" \
        "hamming_${debian_version}_$arch.deb" \
        "hamming-dbgsym_${debian_version}_$arch.deb" "hamming_${debian_version}_$arch.buildinfo" \
        "hamming_${debian_version}_$arch.changes" "hamming_${debian_version}_$arch.build"; do
        [[ -s $RELEASE_DIR/$name ]]
    done
    cmp "$RELEASE_DIR/hamming-$version.tar.gz" "$RELEASE_DIR/hamming_$version.orig.tar.gz"
    deb=$RELEASE_DIR/hamming_${debian_version}_$arch.deb
    packaged=$(dpkg-deb --field "$deb" Version)
    [[ $packaged == "$debian_version" ]]
    dpkg-deb -x "$deb" "$BATS_TEST_TMPDIR/deb"
    page=$(zcat "$BATS_TEST_TMPDIR/deb/usr/share/man/man1/hamming.1.gz")
    [[ ${page%%$'\n'*} == *"\"hamming $version\""* ]]
}

@test "uncommitted changes: said and left out, under umask 077 and a TMPDIR with a space; a tag" {
    local version name mode left tmp="$BATS_TEST_TMPDIR/tmp dir"
    # A tag that names the version of the files holds.
    version=$(snapshot_version)
    git tag "v$version"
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
