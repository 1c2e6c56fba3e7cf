#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Lintian on the Debian source package made from this source (debian/
# control, rules, copyright, changelog and the files they name), which
# builds nothing: no error and no warning. make deb-check runs it on the
# built packages. Skips (77) when lintian or dpkg-source is not installed.
#   deb_lintian_test.sh SOURCE_DIR SCRATCH_DIR
set -euo pipefail
source=$1
scratch=$2
for tool in lintian dpkg-source; do
    command -v $tool > /dev/null ||
        { echo "deb_lintian_test: skipped, $tool is not installed (Debian packages lintian, dpkg-dev)"; exit 77; }
done
rm -rf "$scratch"
dsc=$("$source/packaging/build-deb.sh" --source "$scratch")
# Lintian's note that it runs as root is no finding.
lint=0
lintian --fail-on error,warning --display-info "$dsc" > "$scratch/lintian.txt" 2>&1 || lint=$?
grep -v 'running with root privileges' "$scratch/lintian.txt" || true
[ "$lint" -eq 0 ] || { echo "deb_lintian_test: lintian finds errors or warnings in $dsc" >&2; exit 1; }
echo "deb_lintian_test: lintian finds no error or warning in $dsc"
