#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What the desktop reads of an installed game: the desktop entry
# (desktop-file-validate), the AppStream metainfo with the entry and icons
# it names (appstreamcli validate-tree), and the icon at every hicolor size,
# each PNG as large as its folder says. Skips (77), naming the package, when
# a validator is not installed; the checks it can run still run first.
#   desktop_files_test.sh BUILD_DIR SCRATCH_DIR
set -euo pipefail
build=$1
scratch=$2
rm -rf "$scratch"
fail() { echo "desktop_files_test: $*" >&2; exit 1; }
cmake --install "$build" --prefix "$scratch/usr" > /dev/null
share=$scratch/usr/share
id=io.github.obrana_game.obrana

for size in 16 22 24 32 48 64 128 256; do
    icon=$share/icons/hicolor/${size}x${size}/apps/obrana.png
    [ -f "$icon" ] || fail "no icon $icon"
    # A PNG's width and height are the big-endian words at bytes 16 and 20.
    read -r w h < <(od -An -tu4 --endian=big -j16 -N8 "$icon")
    [ "$w" = "$size" ] && [ "$h" = "$size" ] || fail "$icon is $w x $h, not $size x $size"
done
grep -qx "Icon=obrana" "$share/applications/$id.desktop" || fail "the desktop entry does not name the icon obrana"

missing=""
if command -v desktop-file-validate > /dev/null; then
    desktop-file-validate "$share/applications/$id.desktop" ||
        fail "desktop-file-validate refused $share/applications/$id.desktop"
else
    missing="$missing desktop-file-validate (Debian package desktop-file-utils)"
fi
if command -v appstreamcli > /dev/null; then
    appstreamcli validate --no-net --explain "$share/metainfo/$id.metainfo.xml" ||
        fail "appstreamcli validate refused $share/metainfo/$id.metainfo.xml"
    appstreamcli validate-tree --no-net --explain "$scratch" ||
        fail "appstreamcli validate-tree refused the installed tree $scratch"
else
    missing="$missing appstreamcli (Debian package appstream)"
fi
if [ -n "$missing" ]; then
    echo "desktop_files_test: skipped, not installed:$missing"
    exit 77
fi
echo "desktop_files_test: the desktop entry, metainfo and icons are valid"
