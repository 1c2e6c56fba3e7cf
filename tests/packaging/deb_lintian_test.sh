#!/bin/bash
# Lintian on the package deb_test built: no errors. Skips (77) when lintian
# is not installed.
#   deb_lintian_test.sh DEB_BUILD_DIR
set -euo pipefail
command -v lintian > /dev/null ||
    { echo "deb_lintian_test: skipped, lintian is not installed (Debian package lintian)"; exit 77; }
deb=$(ls "$1"/obrana_*.deb 2> /dev/null) ||
    { echo "deb_lintian_test: no package in $1: deb_test did not build it" >&2; exit 1; }
lintian --fail-on error --info "$deb"
echo "deb_lintian_test: lintian finds no error in $deb"
