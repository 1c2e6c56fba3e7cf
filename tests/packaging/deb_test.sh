#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian packaging in debian/, without building it (make deb-check
# builds it): every file the install puts down goes into exactly one of the
# packages obrana and obrana-data (or is named as left out), every line of
# their install lists takes something, nothing built for the machine goes
# into the arch-independent obrana-data, the rules build without the tests
# with the program in /usr/games, the packages declare what the game needs
# to build and to run, and the version is the same in debian/changelog,
# CMakeLists.txt and the metainfo's newest release. Skips (77) when
# dpkg-parsechangelog is not installed (Debian package dpkg-dev).
#   deb_test.sh BUILD_DIR SOURCE_DIR SCRATCH_DIR
set -euo pipefail
build=$1
source=$2
scratch=$3
debian=$source/debian
fail() { echo "deb_test: $*" >&2; status=1; }
command -v dpkg-parsechangelog > /dev/null ||
    { echo "deb_test: skipped, dpkg-parsechangelog is not installed (Debian package dpkg-dev)"; exit 77; }
status=0
rm -rf "$scratch"
mkdir -p "$scratch"

# The version and the date of the release.
changelog_version=$(dpkg-parsechangelog -l "$debian/changelog" -S Version)
changelog_date=$(date -u -d "$(dpkg-parsechangelog -l "$debian/changelog" -S Date)" +%F)
cmake_version=$(sed -n 's/^project(obrana VERSION \([0-9.]*\).*/\1/p' "$source/CMakeLists.txt")
metainfo=$source/packaging/io.github.obrana_game.obrana.metainfo.xml
release=$(grep -m 1 -o '<release version="[^"]*" date="[^"]*"' "$metainfo" || true)
[ "$changelog_version" = "$cmake_version" ] ||
    fail "debian/changelog is at version $changelog_version, CMakeLists.txt at $cmake_version"
[ "$release" = "<release version=\"$cmake_version\" date=\"$changelog_date\"" ] ||
    fail "the metainfo's newest release is [$release], not version $cmake_version of $changelog_date"

# The rules: debhelper 13 with CMake, all the hardening, no tests, /usr/games.
grep -qF 'debhelper-compat (= 13)' "$debian/control" || fail "debian/control does not ask for debhelper compat 13"
[ -x "$debian/rules" ] || fail "debian/rules is not executable"
for word in 'dh $@ --buildsystem=cmake' 'hardening=+all' '-DOBRANA_TESTS=OFF' '-DCMAKE_INSTALL_BINDIR=games'; do
    grep -qF -- "$word" "$debian/rules" || fail "debian/rules lacks $word"
done

# A field of a package's paragraph in debian/control, its lines joined.
field() {  # field PACKAGE FIELD
    awk -v p="$1" -v f="$2" '
        /^$/ { inside = 0; taking = 0 }
        $1 == "Package:" || $1 == "Source:" { inside = ($2 == p) }
        inside && taking && /^[ \t]/ { printf " %s", $0; next }
        { taking = 0 }
        inside && $1 == f ":" { taking = 1; sub(/^[^:]*:/, ""); printf "%s", $0 }
    ' "$debian/control" | tr -s ' \t' ' '
}
[ "$(field obrana Architecture)" = " any" ] || fail "obrana is not Architecture: any"
[ "$(field obrana-data Architecture)" = " all" ] || fail "obrana-data is not Architecture: all"
depends=$(field obrana Depends)
[[ $depends == *'obrana-data (= ${source:Version})'* ]] ||
    fail "obrana does not depend on obrana-data of its own version: $depends"
[[ $depends == *'${shlibs:Depends}'* ]] || fail "obrana does not depend on its libraries' packages: $depends"
# What the game needs, as the Makefile installs it for make play: the
# libraries and tools to build it with, the faces and soundfont it reads.
build_depends=$(field obrana Build-Depends)
game_packages=$(sed -n '/^GAME_PACKAGES/,/^$/p' "$source/Makefile" | grep -oE '^  [a-z0-9.+-]+' || true)
[ -n "$game_packages" ] || fail "no GAME_PACKAGES list in the Makefile"
for package in $game_packages; do
    case $package in
        lib*-dev | cmake) [[ $build_depends =~ (^|[ ,])$package([ ,]|$) ]] ||
            fail "Build-Depends lacks $package: $build_depends" ;;
        pkg-config) [[ $build_depends =~ (^|[ ,])(pkg-config|pkgconf)([ ,]|$) ]] ||
            fail "Build-Depends lacks pkgconf: $build_depends" ;;
        fonts-* | *soundfont*) [[ $depends =~ (^|[ ,|])$package([ ,|]|$) ]] ||
            fail "obrana does not depend on $package, which the game reads: $depends" ;;
    esac
done

# The install as the rules make it: under /usr, the program in /usr/games.
stage=$scratch/tmp
DESTDIR=$stage cmake --install "$build" --prefix /usr > /dev/null
[ -x "$stage/usr/bin/obrana" ] || fail "cmake --install put no program in /usr/bin"
mkdir -p "$stage/usr/games"
mv "$stage/usr/bin/obrana" "$stage/usr/games/obrana"
rmdir "$stage/usr/bin"
(cd "$stage" && find . -type f -printf '%P\n' | sort) > "$scratch/installed.txt"
# The lines of an install list: paths under the staged tree, files or
# folders, with shell wildcards; comments and blank lines skipped.
patterns() { grep -vE '^[[:space:]]*(#|$)' "$1" | awk '{print $1}'; }
: > "$scratch/claimed.txt"
for list in obrana.install obrana-data.install not-installed; do
    [ -f "$debian/$list" ] || { fail "there is no debian/$list"; continue; }
    while IFS= read -r pattern <&3; do
        matched=0
        while IFS= read -r file; do
            # shellcheck disable=SC2053
            if [[ $file == $pattern || $file == $pattern/* ]]; then
                echo "$file $list" >> "$scratch/claimed.txt"
                matched=1
            fi
        done < "$scratch/installed.txt"
        [ "$matched" -eq 1 ] || fail "the line $pattern of debian/$list takes no installed file"
    done 3< <(patterns "$debian/$list")
done
while IFS= read -r file; do
    lists=$(awk -v f="$file" '$1 == f {print $2}' "$scratch/claimed.txt" | sort -u | tr '\n' ' ')
    case $(wc -w <<< "$lists") in
        1) ;;
        0) fail "no package takes the installed file /$file" ;;
        *) fail "the installed file /$file is taken by more than one list: $lists" ;;
    esac
done < "$scratch/installed.txt"
grep -qx 'usr/games/obrana obrana.install' "$scratch/claimed.txt" || fail "obrana does not take /usr/games/obrana"
grep -q '^usr/share/obrana/back/.* obrana-data.install$' "$scratch/claimed.txt" ||
    fail "obrana-data does not take the pictures in /usr/share/obrana/back"
# Nothing built for one machine in the package for all of them.
while read -r file list; do
    [ "$list" = obrana-data.install ] || continue
    [ "$(head -c 4 "$stage/$file" | od -An -c | tr -d ' ')" != '177ELF' ] ||
        fail "the machine code /$file goes into the arch-independent obrana-data"
done < "$scratch/claimed.txt"

[ "$status" -eq 0 ] &&
    echo "deb_test: debian/ packs all $(wc -l < "$scratch/installed.txt") installed files into obrana and obrana-data"
exit $status
