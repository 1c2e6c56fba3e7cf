#!/bin/bash
# Builds the Debian package in its own build folder: the game alone
# (no tests), installed under /usr with the program in /usr/games (as cpack
# packs every build folder) and /usr/share/obrana as its last-resort data
# folder.
#   packaging/build-deb.sh BUILD_DIR [JOBS]
# The package is BUILD_DIR/obrana_VERSION_ARCH.deb.
set -euo pipefail
source=$(cd "$(dirname "$0")/.." && pwd)
build=$1
jobs=${2:-$(nproc 2>/dev/null || echo 2)}
cmake -S "$source" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOBRANA_TESTS=OFF \
    -DCMAKE_INSTALL_PREFIX=/usr
cmake --build "$build" -j "$jobs"
rm -f "$build"/obrana_*.deb
(cd "$build" && cpack -G DEB)
