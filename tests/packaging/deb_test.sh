#!/bin/bash
# The Debian package, made by cpack from the build folder under test as
# `make deb` makes it from a build of its own: what it holds (dpkg-deb -c),
# the run-time dependencies it declares, and the program unpacked from it
# running headless from another folder. Skips (77), naming the package, when
# dpkg-deb or dpkg-shlibdeps is not installed.
#   deb_test.sh BUILD_DIR PACKAGE_DIR SCRATCH_DIR
set -euo pipefail
build=$1
debbuild=$2
scratch=$3
fail() { echo "deb_test: $*" >&2; exit 1; }
for tool in dpkg-deb dpkg-shlibdeps; do
    command -v $tool > /dev/null ||
        { echo "deb_test: skipped, $tool is not installed (Debian package dpkg-dev)"; exit 77; }
done
rm -rf "$scratch" "$debbuild"
mkdir -p "$scratch/elsewhere"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$debbuild" > "$scratch/cpack.log" 2>&1 ||
    fail "making the package failed, see $scratch/cpack.log"
deb=$(ls "$debbuild"/obrana_*.deb)

dpkg-deb -c "$deb" | awk '{print $6}' > "$scratch/contents.txt"
id=io.github.obrana_game.obrana
for path in usr/games/obrana usr/share/obrana/back/logo.bmp usr/share/obrana/back/hra.mid \
    usr/share/applications/$id.desktop usr/share/metainfo/$id.metainfo.xml \
    usr/share/man/man6/obrana.6.gz usr/share/doc/obrana/copyright usr/share/doc/obrana/changelog.gz \
    usr/share/icons/hicolor/{16x16,22x22,24x24,32x32,48x48,64x64,128x128,256x256}/apps/obrana.png; do
    grep -qx "\./$path" "$scratch/contents.txt" || fail "the package lacks /$path"
done
if grep -Ev '^\./usr/(games|share)/' "$scratch/contents.txt" | grep -qvx '\./\|\./usr/'; then
    fail "the package puts files outside /usr/games and /usr/share: see $scratch/contents.txt"
fi

# Every library the program is linked with comes from a package it depends
# on, and so do the faces of the texts and the soundfont of the music.
dpkg-deb -x "$deb" "$scratch/root"
depends=$(dpkg-deb -f "$deb" Depends)
needs=$(objdump -p "$scratch/root/usr/games/obrana" | awk '$1 == "NEEDED" {print $2}')
[ -n "$needs" ] || fail "objdump names no library the program is linked with"
# The package that holds a library file, under /lib or /usr/lib (merged
# /usr), by its name or the file its link points to.
owner() {
    local path
    for path in "$1" "/usr$1" "$(readlink -f "$1")"; do
        dpkg -S "$path" 2> /dev/null | sed -n '1s/:.*//p' && return
    done
    true
}
for library in $needs; do
    file=$(ldconfig -p | awk -v l="$library" '$1 == l {print $NF}' | sed -n 1p)
    [ -n "$file" ] || fail "the library $library is not installed here"
    package=$(owner "$file")
    [ -n "$package" ] || fail "no installed package holds $file"
    [[ ", $depends," == *", $package "* || ", $depends," == *", $package,"* ]] ||
        fail "the package does not depend on $package, which has $library: $depends"
done
for package in fonts-liberation timgm6mb-soundfont; do
    [[ ", $depends" == *", $package"* || "$depends" == *"| $package"* ]] ||
        fail "the package does not depend on $package: $depends"
done
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "the package's section is not games"

(cd "$scratch/elsewhere" && "$scratch/root/usr/games/obrana" --headless --frames 150 --seed 7 \
    --screenshot "150:$scratch/unpacked.png") || fail "the program unpacked from $deb exited with $?"
[ -s "$scratch/unpacked.png" ] || fail "the unpacked program wrote no screenshot"
echo "deb_test: $deb holds the game and its data and declares its dependencies"
