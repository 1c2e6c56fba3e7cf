#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian packages as a distribution builds and a player installs them
# (make deb-check; too long for make test):
#  1. dpkg-buildpackage twice, in two folders: the same bytes in every
#     package;
#  2. lintian: no error, no warning, and none of the hardening and strip
#     notes hardening-no-bindnow, hardening-no-fortify-functions,
#     binary-has-unneeded-section;
#  3. what each package holds, and the libraries' packages obrana depends on;
#  4. both installed with apt, the installed game run in a window on Xvfb
#     and headless from another folder;
#  5. both purged: no file of theirs left.
# Installs and purges packages: needs root, and refuses when obrana or
# obrana-data is installed already.
#   deb_check.sh OUT_DIR [JOBS]
set -euo pipefail
source=$(cd "$(dirname "$0")/../.." && pwd)
mkdir -p "$1"
out=$(cd "$1" && pwd)
jobs=${2:-2}
scratch=$out/check
say() { echo "deb-check: $*"; }
fail() { echo "deb-check: FAILED: $*" >&2; exit 1; }
[ "$(id -u)" = 0 ] || fail "run as root: it installs and purges the packages with apt"
for tool in dpkg-buildpackage dh lintian xvfb-run apt-get; do
    command -v $tool > /dev/null || fail "$tool is not installed (make deb-check installs what it needs)"
done
for package in obrana obrana-data; do
    if dpkg-query -W -f='${Status}' $package 2> /dev/null | grep -q 'ok installed'; then
        fail "$package is installed on this machine; this check installs and purges it (apt-get purge obrana obrana-data first)"
    fi
done
rm -rf "$scratch"
mkdir -p "$scratch"
version=$(dpkg-parsechangelog -l "$source/debian/changelog" -S Version)
arch=$(dpkg --print-architecture)

# 1. Two builds, the same bytes.
for build in first second; do
    start=$(date +%s)
    "$source/packaging/build-deb.sh" "$out/$build" "$jobs" > "$scratch/$build.txt" ||
        { cat "$scratch/$build.txt"; fail "the $build build failed"; }
    say "$build build: $(($(date +%s) - start)) s, $(cd "$out/$build" && ls *.deb | tr '\n' ' ')"
done
(cd "$out/first" && ls *.deb) > "$scratch/first.list"
(cd "$out/second" && ls *.deb) > "$scratch/second.list"
cmp -s "$scratch/first.list" "$scratch/second.list" ||
    fail "the two builds made different packages: $(diff "$scratch/first.list" "$scratch/second.list" | tr '\n' ' ')"
for deb in $(cat "$scratch/first.list"); do
    if ! cmp -s "$out/first/$deb" "$out/second/$deb"; then
        if command -v diffoscope > /dev/null; then
            diffoscope "$out/first/$deb" "$out/second/$deb" | head -n 60 >&2 || true
        else
            for build in first second; do
                mkdir -p "$scratch/$build-$deb"
                dpkg-deb -R "$out/$build/$deb" "$scratch/$build-$deb"
            done
            diff -r "$scratch/first-$deb" "$scratch/second-$deb" | head -n 20 >&2 || true
        fi
        fail "$deb differs between the two builds ($out/first, $out/second)"
    fi
    say "$deb: the same $(stat -c %s "$out/first/$deb") bytes in both builds, sha256 $(sha256sum < "$out/first/$deb" | cut -c1-16)"
done
debs=$out/first
program_deb=$debs/obrana_${version}_$arch.deb
data_deb=$debs/obrana-data_${version}_all.deb
[ -f "$program_deb" ] && [ -f "$data_deb" ] || fail "no $program_deb and $data_deb"

# 2. Lintian on everything the build made.
lint=0
lintian --fail-on error,warning --display-info "$debs/obrana_${version}_$arch.changes" > "$scratch/lintian.txt" 2>&1 ||
    lint=$?
grep -v 'running with root privileges' "$scratch/lintian.txt" || true
[ "$lint" -eq 0 ] || fail "lintian finds errors or warnings"
! grep -E 'hardening-no-bindnow|hardening-no-fortify-functions|binary-has-unneeded-section' "$scratch/lintian.txt" ||
    fail "lintian finds the program not hardened or not stripped"
say "lintian: no error, no warning, hardened and stripped"

# 3. What each package holds.
contents() { dpkg-deb -c "$1" | awk '{print $6}' | sed 's|^\./|/|; s|\(.\)/$|\1|'; }
contents "$program_deb" > "$scratch/obrana.txt"
contents "$data_deb" > "$scratch/obrana-data.txt"
id=io.github.obrana_game.obrana
for path in /usr/games/obrana /usr/share/applications/$id.desktop /usr/share/metainfo/$id.metainfo.xml \
    /usr/share/man/man6/obrana.6.gz /usr/share/doc/obrana/copyright /usr/share/doc/obrana/changelog.gz; do
    grep -qx "$path" "$scratch/obrana.txt" || fail "obrana lacks $path"
done
for path in /usr/share/obrana/back/logo.bmp /usr/share/obrana/back/hra.mid /usr/share/doc/obrana-data/copyright \
    /usr/share/icons/hicolor/{16x16,22x22,24x24,32x32,48x48,64x64,128x128,256x256}/apps/obrana.png; do
    grep -qx "$path" "$scratch/obrana-data.txt" || fail "obrana-data lacks $path"
done
! grep -q '^/usr/share/obrana/' "$scratch/obrana.txt" || fail "obrana holds data files, which belong to obrana-data"
! grep -Ev '^/(usr/?|usr/(games|share)(/.*)?)?$' "$scratch/obrana.txt" "$scratch/obrana-data.txt" ||
    fail "files outside /usr/games and /usr/share"
[ "$(dpkg-deb -f "$data_deb" Architecture)" = all ] || fail "obrana-data is not Architecture: all"
[ "$(dpkg-deb -f "$program_deb" Section)" = games ] || fail "obrana's section is not games"
mkdir -p "$scratch/root"
dpkg-deb -x "$program_deb" "$scratch/root"
cmp -s "$scratch/root/usr/share/doc/obrana/copyright" "$source/debian/copyright" ||
    fail "obrana's copyright file is not debian/copyright"
# Every library the program is linked with comes from a package it depends
# on, and so do the faces of the texts and the soundfont of the music.
depends=$(dpkg-deb -f "$program_deb" Depends)
needs=$(objdump -p "$scratch/root/usr/games/obrana" | awk '$1 == "NEEDED" {print $2}')
[ -n "$needs" ] || fail "objdump names no library the program is linked with"
owner() {  # the package that holds a library file, under /lib or /usr/lib
    local path
    for path in "$1" "/usr$1" "$(readlink -f "$1")"; do
        dpkg -S "$path" 2> /dev/null | sed -n '1s/:.*//p' && return
    done
    true
}
has() { [[ ", $depends," == *", $1 "* || ", $depends," == *", $1,"* || "$depends" == *"| $1"* ]]; }
for library in $needs; do
    file=$(ldconfig -p | awk -v l="$library" '$1 == l {print $NF}' | sed -n 1p)
    [ -n "$file" ] || fail "the library $library is not installed here"
    package=$(owner "$file")
    [ -n "$package" ] || fail "no installed package holds $file"
    has "$package" || fail "obrana does not depend on $package, which has $library: $depends"
done
for package in obrana-data fonts-liberation fonts-dejavu-core timgm6mb-soundfont; do
    has "$package" || fail "obrana does not depend on $package: $depends"
done
say "contents: obrana $(wc -l < "$scratch/obrana.txt") paths, obrana-data $(wc -l < "$scratch/obrana-data.txt"); Depends: $depends"

# 4. Installed with apt and played. Purged again whatever happens next.
purge() { DEBIAN_FRONTEND=noninteractive apt-get purge -y obrana obrana-data > "$scratch/purge.txt" 2>&1; }
cat "$scratch/obrana.txt" "$scratch/obrana-data.txt" | sort -u |
    while IFS= read -r path; do [ ! -e "$path" ] || echo "$path"; done > "$scratch/there-before.txt"
trap 'purge || true' EXIT
DEBIAN_FRONTEND=noninteractive apt-get install -y "$program_deb" "$data_deb" > "$scratch/install.txt" 2>&1 ||
    { cat "$scratch/install.txt"; fail "apt-get install of the two packages failed"; }
dpkg -L obrana obrana-data | grep -vx '/\.' | sort -u > "$scratch/installed.txt"
grep -qx /usr/games/obrana "$scratch/installed.txt" || fail "dpkg -L obrana does not list /usr/games/obrana"
mkdir -p "$scratch/player/elsewhere"
player() {  # player COMMAND...: as a player with an empty home, from another folder
    (cd "$scratch/player/elsewhere" && HOME=$scratch/player XDG_CONFIG_HOME=$scratch/player/config \
        XDG_STATE_HOME=$scratch/player/state XDG_DATA_HOME=$scratch/player/data SDL_AUDIODRIVER=dummy "$@")
}
player xvfb-run -a -s '-screen 0 1024x768x24' /usr/games/obrana --window --no-config --seed 7 --frames 300 \
    --screenshot "300:$scratch/window.png" > "$scratch/window.txt" 2>&1 ||
    { cat "$scratch/window.txt"; fail "the installed game in a window on Xvfb exited with an error"; }
player /usr/games/obrana --headless --seed 7 --frames 300 --screenshot "300:$scratch/headless.png" > "$scratch/headless.txt" 2>&1 ||
    { cat "$scratch/headless.txt"; fail "the installed game headless exited with an error"; }
for picture in window headless; do
    # A PNG's width and height are the big-endian words at bytes 16 and 20.
    read -r w h < <(od -An -tu4 --endian=big -j16 -N8 "$scratch/$picture.png")
    [ "$w x $h" = "640 x 480" ] || fail "the installed game's $picture frame is $w x $h, not 640 x 480"
done
say "installed with apt: played 300 frames in a window on Xvfb and headless (frames in $scratch)"

# 5. Purged: nothing of theirs left.
trap - EXIT
purge || { cat "$scratch/purge.txt"; fail "apt-get purge failed"; }
for package in obrana obrana-data; do
    ! dpkg-query -W -f='${Status}\n' $package 2> /dev/null | grep -qv 'not-installed' ||
        fail "$package is still known to dpkg: $(dpkg-query -W -f='${Status}' $package)"
done
left=""
while IFS= read -r path; do
    [ -e "$path" ] || continue
    grep -qxF -- "$path" "$scratch/there-before.txt" && continue  # a folder there before, as /usr/games
    left="$left $path"
done < "$scratch/installed.txt"
[ -z "$left" ] || fail "left after the purge:$left"
[ ! -e /usr/games/obrana ] && [ ! -e /usr/share/obrana ] || fail "/usr/games/obrana or /usr/share/obrana is left"
say "purged: none of the $(wc -l < "$scratch/installed.txt") paths of the two packages is left"
say "obrana $version: reproducible, lintian-clean, installs, plays and purges"
