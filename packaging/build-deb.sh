#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian packages obrana and obrana-data (and obrana-dbgsym) from
# debian/ with dpkg-buildpackage, on a clean copy of the source in
# BUILD_DIR/src, so that no build folder of the checkout goes into it:
#   packaging/build-deb.sh BUILD_DIR [JOBS]
# The packages, their .buildinfo and .changes end in BUILD_DIR, the build's
# log in BUILD_DIR/build.log. With --source it makes only the source package
# (BUILD_DIR/obrana_VERSION.dsc and its tarball), which builds nothing:
#   packaging/build-deb.sh --source BUILD_DIR
set -euo pipefail
source=$(cd "$(dirname "$0")/.." && pwd)
only_source=false
if [ "${1:-}" = --source ]; then only_source=true; shift; fi
mkdir -p "$1"
out=$(cd "$1" && pwd)
jobs=${2:-$(nproc 2>/dev/null || echo 2)}
version=$(dpkg-parsechangelog -l "$source/debian/changelog" -S Version)
tree=$out/src/obrana-$version
rm -rf "$out/src"
rm -f "$out"/obrana*_"$version"_*.deb "$out"/obrana*_"$version"_*.ddeb \
    "$out"/obrana_"$version"_*.buildinfo "$out"/obrana_"$version"_*.changes \
    "$out"/obrana_"$version".dsc "$out"/obrana_"$version".tar.*
mkdir -p "$tree"

# The source: the files git knows, with the changes not yet committed (from
# a tarball of the source, everything but the build folders).
if git -C "$source" rev-parse --is-inside-work-tree > /dev/null 2>&1; then
    (cd "$source" && git ls-files -z --cached --others --exclude-standard |
        xargs -0 sh -c 'for f; do [ -e "$f" ] && printf "%s\0" "$f"; done' sh |
        tar -cf - --null -T -) | tar -xf - -C "$tree"
else
    (cd "$source" && tar -cf - --exclude='./build' --exclude='./build-*' .) | tar -xf - -C "$tree"
fi

if $only_source; then
    (cd "$out/src" && dpkg-source -b "obrana-$version") > "$out/source.log" 2>&1 ||
        { cat "$out/source.log" >&2; echo "dpkg-source -b failed" >&2; exit 1; }
    mv "$out"/src/obrana_"$version".* "$out"/
    rm -rf "$out/src"
    ls -1 "$out"/obrana_"$version".dsc
    exit 0
fi

echo "make deb: building the packages in $tree (log: $out/build.log)"
if ! (cd "$tree" && DEB_BUILD_OPTIONS="parallel=$jobs${DEB_BUILD_OPTIONS:+ $DEB_BUILD_OPTIONS}" \
    dpkg-buildpackage -us -uc -b) > "$out/build.log" 2>&1; then
    tail -n 40 "$out/build.log" >&2
    echo "make deb: dpkg-buildpackage failed, see $out/build.log" >&2
    exit 1
fi
mv "$out"/src/obrana*_"$version"_* "$out"/
rm -rf "$out/src"
ls -1 "$out"/*.deb
